/*
 * Keeps per-node update entries sorted by priority and scheduling order, plus a list of timers,
 * and runs actions, updates and timers in that order on each frame step. While update() runs,
 * stepping_ is set: additions go to the pending lists and removals only null or invalidate
 * entries, so the index-based loops never see elements shift. compact() then drops the dead
 * entries and merges the pending ones. priorities_ records which nodes have a live entry, in
 * updates_ or pending, and answers the lookups.
 */
#include "engine/scheduler.h"

#include <algorithm>

#include "engine/node.h"

namespace engine {

void Scheduler::scheduleUpdate(Node& node, int priority) {
  auto it = priorities_.find(&node);
  if (it != priorities_.end()) {
    // A different priority removes the old entry and inserts a fresh one with a new order, so the
    // node goes after every node already at the new priority.
    if (it->second == priority) return;
    removeUpdate(node);
  }
  priorities_[&node] = priority;
  // nextOrder_ only grows, so order breaks priority ties by scheduling time.
  UpdateEntry entry{&node, priority, nextOrder_++};
  // Deferred so the running update loop neither sees the entry nor has its indexes shifted;
  // compact() merges it when the step ends.
  if (stepping_) {
    pendingUpdates_.push_back(entry);
  } else {
    insertUpdate(entry);
  }
}

void Scheduler::insertUpdate(const UpdateEntry& entry) {
  auto before = [](const UpdateEntry& a, const UpdateEntry& b) {
    return a.priority != b.priority ? a.priority < b.priority : a.order < b.order;
  };
  // upper_bound places the entry after every entry that compares not greater, which with unique
  // orders means after all entries of equal priority. Example: with priorities 0, 0, 5, a new 0
  // goes in at index 2.
  updates_.insert(std::upper_bound(updates_.begin(), updates_.end(), entry, before), entry);
}

void Scheduler::unscheduleUpdate(Node& node) {
  if (priorities_.count(&node)) removeUpdate(node);
}

void Scheduler::removeUpdate(const Node& node) {
  priorities_.erase(&node);
  auto pending = std::find_if(pendingUpdates_.begin(), pendingUpdates_.end(),
                              [&](const UpdateEntry& e) { return e.node == &node; });
  // A node in the pending list has no live entry in updates_, because scheduling it there removed
  // that entry first.
  if (pending != pendingUpdates_.end()) {
    pendingUpdates_.erase(pending);
    return;
  }
  auto it = std::find_if(updates_.begin(), updates_.end(), [&](const UpdateEntry& e) { return e.node == &node; });
  if (it == updates_.end()) return;
  // Erasing mid-step would shift the indexes update() is walking; the null entry is skipped and
  // compacted later.
  if (stepping_) {
    it->node = nullptr;
    needsCompaction_ = true;
  } else {
    updates_.erase(it);
  }
}

bool Scheduler::isUpdateScheduled(const Node& node) const { return priorities_.count(&node) != 0; }

std::shared_ptr<Timer> Scheduler::scheduleTimer(Timer::Callback callback, double interval, int times, double delay,
                                                Node* target) {
  auto timer = std::make_shared<Timer>(std::move(callback), interval, times, delay, target);
  // An invalid timer goes back to the caller but is never stored or ticked.
  if (!timer->isValid()) return timer;
  (stepping_ ? pendingTimers_ : timers_).push_back(timer);
  return timer;
}

void Scheduler::unscheduleTimers(Node& target) {
  for (auto* list : {&timers_, &pendingTimers_}) {
    for (auto& timer : *list) {
      if (timer->target_ == &target) {
        timer->invalidate();
        // Forget the target at once: it may be on its way out of memory.
        timer->target_ = nullptr;
      }
    }
  }
  needsCompaction_ = true;
  // During a step, update() compacts when it ends.
  if (!stepping_) compact();
}

void Scheduler::unscheduleAllForTarget(Node& node) {
  unscheduleUpdate(node);
  unscheduleTimers(node);
  actions_.removeAllActionsFromTarget(node);
}

void Scheduler::unscheduleAll() {
  for (auto* list : {&timers_, &pendingTimers_}) {
    for (auto& timer : *list) timer->invalidate();
  }
  // Nulled rather than cleared, for the same index reason as in removeUpdate.
  for (auto& entry : updates_) entry.node = nullptr;
  pendingUpdates_.clear();
  priorities_.clear();
  needsCompaction_ = true;
  if (!stepping_) compact();
  actions_.removeAllActions();
}

// Counts pending timers too, but not invalidated ones still waiting for compaction.
size_t Scheduler::timerCount() const {
  auto valid = [](const std::shared_ptr<Timer>& t) { return t->isValid(); };
  return static_cast<size_t>(std::count_if(timers_.begin(), timers_.end(), valid) +
                             std::count_if(pendingTimers_.begin(), pendingTimers_.end(), valid));
}

void Scheduler::update(float dt) {
  stepping_ = true;
  actions_.update(dt);

  // Entries are only nulled, never moved, while stepping, so indexes stay valid.
  for (size_t i = 0; i < updates_.size(); ++i) {
    Node* node = updates_[i].node;
    if (!node || node->isPaused()) continue;
    // The shared pointer holds the node alive if its update drops the last other owner.
    std::shared_ptr<Node> keepAlive = node->weak_from_this().lock();
    node->update(dt);
  }

  for (size_t i = 0; i < timers_.size(); ++i) {
    // A copy, so the timer outlives its own removal from the list during tick.
    std::shared_ptr<Timer> timer = timers_[i];
    if (!timer->isValid()) {
      needsCompaction_ = true;
      continue;
    }
    Node* target = timer->target_;
    // The timer is not ticked at all, so the paused target's timer loses no time.
    if (target && target->isPaused()) continue;
    std::shared_ptr<Node> keepAlive = target ? target->weak_from_this().lock() : nullptr;
    timer->tick(dt);
    if (!timer->isValid()) needsCompaction_ = true;
  }

  stepping_ = false;
  // Pending entries also force a compaction, as it is the only place they join the live lists.
  if (needsCompaction_ || !pendingUpdates_.empty() || !pendingTimers_.empty()) compact();
}

void Scheduler::compact() {
  needsCompaction_ = false;
  updates_.erase(std::remove_if(updates_.begin(), updates_.end(), [](const UpdateEntry& e) { return !e.node; }),
                 updates_.end());
  for (const UpdateEntry& entry : pendingUpdates_) insertUpdate(entry);
  pendingUpdates_.clear();
  timers_.erase(
      std::remove_if(timers_.begin(), timers_.end(), [](const std::shared_ptr<Timer>& t) { return !t->isValid(); }),
      timers_.end());
  for (auto& timer : pendingTimers_) {
    // Timers made during the step join after the existing ones, keeping creation order; any
    // invalidated before then are dropped.
    if (timer->isValid()) timers_.push_back(std::move(timer));
  }
  pendingTimers_.clear();
}

}  // namespace engine
