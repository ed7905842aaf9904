#pragma once
// The frame scheduler: per-node updates, timers and the action manager, advanced once per frame by the
// director.
//
// Order within one frame step:
//   1. actions (ActionManager::update), so an action's callback takes effect before the updates that read it;
//   2. per-node updates, lower priority first, equal priorities in the order they were scheduled;
//   3. timers, in the order they were made.
// Paused nodes (off stage, or paused by hand) are skipped, and their timers' clocks stand still.
//
// Changes made from inside a callback are safe: an update or timer removed during the step does not run
// afterwards in that step; one added during the step first runs in the next frame's step. A node stays alive
// while its own update or timer runs, so it may remove itself from the tree.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/action_manager.h"
#include "engine/timer.h"

namespace engine {

class Node;

class Scheduler {
 public:
  Scheduler() = default;
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Scheduling a node already scheduled at the same priority keeps its place; another priority moves it.
  void scheduleUpdate(Node& node, int priority);
  void unscheduleUpdate(Node& node);
  bool isUpdateScheduled(const Node& node) const;

  std::shared_ptr<Timer> scheduleTimer(Timer::Callback callback, double interval, int times = Timer::kForever,
                                       double delay = Timer::kDelayOfOneInterval, Node* target = nullptr);
  // Invalidates every timer whose target is the node.
  void unscheduleTimers(Node& target);
  // The node's update, timers and actions.
  void unscheduleAllForTarget(Node& node);
  // Everything, actions included (the director's end).
  void unscheduleAll();

  void update(float dt);

  ActionManager& actionManager() { return actions_; }
  size_t scheduledUpdateCount() const { return priorities_.size(); }
  size_t timerCount() const;

 private:
  struct UpdateEntry {
    Node* node;  // null once unscheduled during a step
    int priority;
    uint64_t order;
  };
  void insertUpdate(const UpdateEntry& entry);
  void removeUpdate(const Node& node);
  void compact();

  ActionManager actions_;
  std::vector<UpdateEntry> updates_;  // sorted by (priority, order)
  std::unordered_map<const Node*, int> priorities_;
  std::vector<std::shared_ptr<Timer>> timers_;
  std::vector<UpdateEntry> pendingUpdates_;
  std::vector<std::shared_ptr<Timer>> pendingTimers_;
  uint64_t nextOrder_ = 0;
  bool stepping_ = false;
  bool needsCompaction_ = false;
};

}  // namespace engine
