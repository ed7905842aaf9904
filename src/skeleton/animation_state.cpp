/*
 * Plays animations per track. Each track has a current entry, a queue of entries waiting on their
 * delays, and a generation that setAnimation and clearTrack bump. update() advances each track,
 * hands over to queued entries and records completions. apply() poses the skeleton and gathers
 * event keys. Both buffer their notices and call the listener only after their own loop is done. A
 * notice whose track generation has changed since it was recorded is dropped, so after a set or
 * clear no older news about that track arrives.
 */
#include "skeleton/animation_state.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "os/log.h"
#include "skeleton/skeleton.h"

namespace skeleton {

namespace {
// Frame steps summed in floating point land a hair off a key time; a boundary that close counts as reached.
constexpr double kTimeTolerance = 1e-5;
}  // namespace

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

AnimationState::Track& AnimationState::track(int trackIndex) {
  // The list grows on demand, so any non-negative index works. For example, index 3 on an empty
  // state makes tracks 0 to 3.
  if (static_cast<size_t>(trackIndex) >= tracks_.size()) tracks_.resize(trackIndex + 1);
  return tracks_[trackIndex];
}

const Animation* AnimationState::animationNamed(std::string_view name) const {
  const Animation* animation = data_->findAnimation(name);
  if (animation == nullptr) os::logf("Animation not found: %s", std::string(name).c_str());
  return animation;
}

bool AnimationState::setAnimation(int trackIndex, std::string_view name, bool loop) {
  const Animation* animation = animationNamed(name);
  if (animation == nullptr || trackIndex < 0) return false;
  Track& target = track(trackIndex);
  target.queue.clear();
  // Bumping the generation drops any completion or event recorded for the replaced entry but not
  // yet reported.
  target.current = std::make_unique<TrackEntry>(TrackEntry{.animation = animation, .loop = loop});
  ++target.generation;
  return true;
}

bool AnimationState::addAnimation(int trackIndex, std::string_view name, bool loop, float delay) {
  const Animation* animation = animationNamed(name);
  if (animation == nullptr || trackIndex < 0) return false;
  Track& target = track(trackIndex);
  // The new entry goes behind the last queued one, or behind the current one when the queue is
  // empty. With neither, it starts at once and the generation is not bumped.
  const TrackEntry* last = target.queue.empty() ? target.current.get() : &target.queue.back();
  if (last == nullptr) {
    target.current = std::make_unique<TrackEntry>(TrackEntry{.animation = animation, .loop = loop});
    return true;
  }
  // A delay of 0 or less counts from the previous entry's end. Behind a 2 s animation, a delay of
  // -0.5 starts 1.5 s into it.
  if (delay <= 0) delay += last->animation->duration();
  target.queue.push_back(TrackEntry{.animation = animation, .loop = loop, .delay = delay});
  return true;
}

void AnimationState::clearTrack(int trackIndex) {
  if (trackIndex < 0 || static_cast<size_t>(trackIndex) >= tracks_.size()) return;
  Track& target = tracks_[trackIndex];
  target.current.reset();
  target.queue.clear();
  ++target.generation;
}

void AnimationState::clearTracks() {
  for (size_t i = 0; i < tracks_.size(); ++i) clearTrack(static_cast<int>(i));
}

const TrackEntry* AnimationState::current(int trackIndex) const {
  if (trackIndex < 0 || static_cast<size_t>(trackIndex) >= tracks_.size()) return nullptr;
  return tracks_[trackIndex].current.get();
}

bool AnimationState::stillCurrent(int trackIndex, unsigned generation) const {
  // A negative index converts to a huge size_t, so it is never still current.
  return static_cast<size_t>(trackIndex) < tracks_.size() && tracks_[trackIndex].generation == generation;
}

void AnimationState::update(float delta) {
  const double scaled = static_cast<double>(delta) * timeScale_;
  for (size_t i = 0; i < tracks_.size(); ++i) advance(static_cast<int>(i), tracks_[i], scaled);
  // Report only now, with every track settled: the listener may change the tracks.
  std::vector<Completion> completions;
  // The buffer is emptied before any listener call, so the list walked here is not the one that
  // later notices go to.
  completions.swap(completions_);
  for (const Completion& completion : completions) {
    if (listener_ != nullptr && stillCurrent(completion.track, completion.generation)) {
      listener_->animationDidComplete(completion.track, completion.loopCount);
    }
  }
}

void AnimationState::advance(int trackIndex, Track& target, double delta) {
  while (target.current) {
    TrackEntry& entry = *target.current;
    const double from = entry.time;
    const double to = from + delta;
    // The whole step stays with the current entry when nothing is queued, or when the next start
    // is more than the tolerance away.
    if (target.queue.empty() || to + kTimeTolerance < target.queue.front().delay) {
      entry.time = to;
      noteCompletions(trackIndex, target, entry);
      return;
    }
    // The queued entry starts within this step; it plays whatever is left of the step.
    const double switchAt = std::max<double>(target.queue.front().delay, from);
    entry.time = switchAt;
    noteCompletions(trackIndex, target, entry);
    // The clamp at 0 covers a switch accepted within the tolerance but just after the step's end,
    // as with a step ending at 1.999995 before a start at 2.
    delta = std::max(0.0, to - switchAt);
    // Queued entries are stored fresh, so the new current one starts at time 0, with lastTime -1
    // and no completions. The generation is unchanged, so notices already recorded for the old
    // entry are still delivered.
    target.current = std::make_unique<TrackEntry>(target.queue.front());
    target.queue.pop_front();
  }
}

void AnimationState::noteCompletions(int trackIndex, const Track& target, TrackEntry& entry) {
  const double duration = entry.animation->duration();
  const double time = entry.time + kTimeTolerance;
  int reached;
  if (duration <= 0) {
    // A zero-length animation completes once as soon as any time has passed, whether it loops or
    // not.
    reached = entry.time > 0 ? 1 : 0;
  } else if (entry.loop) {
    // A looping entry completes once per whole duration played, so a duration of 1 and a time of
    // 2.5 give 2.
    reached = static_cast<int>(std::floor(time / duration));
  } else {
    reached = time >= duration ? 1 : 0;
  }
  // completions holds what has already been recorded. Each loop is therefore reported once across
  // many updates, and a step that spans several loops adds one notice for each.
  while (entry.completions < reached) {
    completions_.push_back({trackIndex, target.generation, ++entry.completions});
  }
}

void AnimationState::apply(Skeleton& skeleton) {
  for (size_t i = 0; i < tracks_.size(); ++i) {
    Track& target = tracks_[i];
    if (!target.current) continue;
    TrackEntry& entry = *target.current;
    const float time = static_cast<float>(entry.time);
    eventScratch_.clear();
    // Event keys are gathered only when a listener is set. The time passed is the unwrapped total,
    // which Animation wraps itself.
    entry.animation->apply(skeleton, entry.lastTime, time, entry.loop, listener_ ? &eventScratch_ : nullptr);
    // Keeping this time means the next apply reports only the keys passed since this one.
    entry.lastTime = time;
    for (Event& event : eventScratch_) {
      firedEvents_.push_back({static_cast<int>(i), target.generation, std::move(event)});
    }
  }
  std::vector<FiredEvent> fired;
  fired.swap(firedEvents_);
  for (const FiredEvent& notice : fired) {
    if (listener_ != nullptr && stillCurrent(notice.track, notice.generation)) {
      listener_->animationDidFireEvent(notice.track, notice.event);
    }
  }
}

}  // namespace skeleton
