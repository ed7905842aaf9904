/*
 * Implements the sequence, spawn, repeat and repeat-forever composites by mapping the parent's
 * progress t to a time and driving each part's startWithTarget, update and stop in turn. Null
 * parts are dropped before durations are summed. Each loop rechecks target_ after a part's update,
 * because a part may stop the composite and clear it; the target saved at entry is what restarts
 * later parts.
 */
#include "engine/actions_composite.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {

std::vector<std::shared_ptr<FiniteTimeAction>> withoutNulls(std::vector<std::shared_ptr<FiniteTimeAction>> actions) {
  actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
  return actions;
}

float totalDuration(const std::vector<std::shared_ptr<FiniteTimeAction>>& actions) {
  float total = 0;
  for (const auto& a : actions) total += a->duration();
  return total;
}

float longestDuration(const std::vector<std::shared_ptr<FiniteTimeAction>>& actions) {
  float longest = 0;
  for (const auto& a : actions) longest = std::max(longest, a->duration());
  return longest;
}

// The time reached at progress t; everything is due once t reaches 1, whatever the rounding.
float timeAt(float t, float duration) { return t >= 1 ? std::numeric_limits<float>::infinity() : t * duration; }

}  // namespace

// --- Sequence ---

std::shared_ptr<Sequence> Sequence::create(std::vector<std::shared_ptr<FiniteTimeAction>> actions) {
  return std::make_shared<Sequence>(std::move(actions));
}

Sequence::Sequence(std::vector<std::shared_ptr<FiniteTimeAction>> actions)
    : IntervalAction(totalDuration(withoutNulls(actions))), actions_(withoutNulls(std::move(actions))) {
  // Parts of 0.2, 0 and 0.3 seconds get starts 0, 0.2 and 0.2, for a total of 0.5.
  float start = 0;
  for (const auto& a : actions_) {
    starts_.push_back(start);
    start += a->duration();
  }
}

void Sequence::startWithTarget(Node* target) {
  IntervalAction::startWithTarget(target);
  current_ = 0;
  currentStarted_ = false;
}

void Sequence::stop() {
  // Only a part that was started and still runs is stopped; parts already completed were stopped
  // when they finished.
  if (currentStarted_ && current_ < actions_.size() && actions_[current_]->isRunning()) actions_[current_]->stop();
  currentStarted_ = false;
  IntervalAction::stop();
}

void Sequence::update(float t) {
  const float now = timeAt(t, duration_);
  Node* const target = target_;
  // Several parts can finish in one update: with parts of 0.2 and 0.3 seconds and now at 0.35, the
  // first gets update(1) and stop, then the second starts and gets update(0.15 / 0.3 = 0.5).
  while (target_ && current_ < actions_.size()) {
    FiniteTimeAction& part = *actions_[current_];
    if (!currentStarted_) {
      part.startWithTarget(target);
      currentStarted_ = true;
    }
    const float start = starts_[current_];
    const float length = part.duration();
    if (now + kTimeSlack < start + length) {
      // Part way through this part (an ease may briefly run time backwards: it stays with this part).
      part.update(length > 0 ? (now - start) / length : 1);
      return;
    }
    part.update(1);
    if (!target_) return;  // the part stopped the sequence
    part.stop();
    ++current_;
    currentStarted_ = false;
  }
}

// --- Spawn ---

std::shared_ptr<Spawn> Spawn::create(std::vector<std::shared_ptr<FiniteTimeAction>> actions) {
  return std::make_shared<Spawn>(std::move(actions));
}

Spawn::Spawn(std::vector<std::shared_ptr<FiniteTimeAction>> actions)
    : IntervalAction(longestDuration(withoutNulls(actions))), actions_(withoutNulls(std::move(actions))) {}

void Spawn::startWithTarget(Node* target) {
  IntervalAction::startWithTarget(target);
  // finished_ marks parts already given update(1) and stop, so later updates and stop() pass over
  // them.
  finished_.assign(actions_.size(), false);
  for (auto& a : actions_) a->startWithTarget(target);
}

void Spawn::stop() {
  for (size_t i = 0; i < actions_.size(); ++i) {
    if (!finished_[i] && actions_[i]->isRunning()) actions_[i]->stop();
  }
  IntervalAction::stop();
}

void Spawn::update(float t) {
  const float now = timeAt(t, duration_);
  for (size_t i = 0; i < actions_.size() && target_; ++i) {
    if (finished_[i]) continue;
    FiniteTimeAction& part = *actions_[i];
    const float length = part.duration();
    // Shorter parts finish early: in a 1 s spawn at now 0.5, a 0.4 s part is completed and stopped
    // while a 1 s part gets update(0.5); a zero-length part finishes on the first update and never
    // reaches the division.
    if (now + kTimeSlack < length) {
      part.update(now / length);
    } else {
      finished_[i] = true;
      part.update(1);
      if (target_) part.stop();
    }
  }
}

// --- Repeat ---

std::shared_ptr<Repeat> Repeat::create(std::shared_ptr<FiniteTimeAction> action, unsigned times) {
  return std::make_shared<Repeat>(std::move(action), times);
}

Repeat::Repeat(std::shared_ptr<FiniteTimeAction> action, unsigned times)
    : IntervalAction(action ? action->duration() * static_cast<float>(times) : 0),
      action_(std::move(action)),
      times_(action_ ? times : 0) {}

void Repeat::startWithTarget(Node* target) {
  IntervalAction::startWithTarget(target);
  completed_ = 0;
  if (times_ > 0) action_->startWithTarget(target);
}

void Repeat::stop() {
  if (completed_ < times_ && action_->isRunning()) action_->stop();
  IntervalAction::stop();
}

void Repeat::update(float t) {
  const float now = timeAt(t, duration_);
  const float length = action_ ? action_->duration() : 0;
  Node* const target = target_;
  // Each lap whose end has passed is completed: a 0.5 s part repeated three times at now 1.2
  // finishes laps one and two, then the third gets update(0.4).
  while (target_ && completed_ < times_ && now + kTimeSlack >= length * static_cast<float>(completed_ + 1)) {
    action_->update(1);
    if (!target_) return;
    action_->stop();
    // The part is restarted only while laps remain, so after the last lap it stays stopped and
    // stop() skips it.
    if (++completed_ < times_) action_->startWithTarget(target);
  }
  if (target_ && completed_ < times_ && length > 0) {
    action_->update((now - length * static_cast<float>(completed_)) / length);
  }
}

// --- RepeatForever ---

std::shared_ptr<RepeatForever> RepeatForever::create(std::shared_ptr<IntervalAction> action) {
  return std::make_shared<RepeatForever>(std::move(action));
}

void RepeatForever::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  if (action_) action_->startWithTarget(target);
}

void RepeatForever::stop() {
  if (action_ && action_->isRunning()) action_->stop();
  Action::stop();
}

void RepeatForever::step(float dt) {
  if (!action_) return;
  Node* const target = target_;
  action_->step(dt);
  if (!target_ || !action_->isDone()) return;
  // Read before the restart resets elapsed: a 0.5 s part that reached 0.55 carries 0.05 into the
  // new round.
  const double overflow = action_->elapsed() - action_->duration();
  action_->stop();
  action_->startWithTarget(target);
  // Carry the time left over into the next round (a zero-length part just waits for the next step).
  if (action_->duration() > 0 && overflow > 0) action_->step(static_cast<float>(overflow));
}

}  // namespace engine
