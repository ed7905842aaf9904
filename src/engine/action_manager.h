#pragma once
// Runs the actions of every node, once per frame, through the scheduler (see scheduler.h for the order).
//
// Nodes are visited in the order in which they got their first running action, each node's actions in the
// order they were started. A paused node's actions stand still. A node is kept alive while its actions
// step, so an action's callback may remove the node or stop any action; actions started during the step
// first step in the next frame.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
 public:
  ActionManager() = default;
  ActionManager(const ActionManager&) = delete;
  ActionManager& operator=(const ActionManager&) = delete;

  // Starts the action on the node. An action already running (on any node) is refused with a log line.
  bool addAction(std::shared_ptr<Action> action, Node& target);
  void removeAction(const Action& action);
  void removeActionByTag(int tag, const Node& target);
  void removeAllActionsFromTarget(const Node& target);
  void removeAllActions();
  std::shared_ptr<Action> getActionByTag(int tag, const Node& target) const;
  size_t numberOfRunningActionsInTarget(const Node& target) const;

  void update(float dt);

 private:
  struct Slot {
    std::shared_ptr<Action> action;  // null once removed, until compaction
    uint64_t addedInStep;
  };
  struct Element {
    Node* target;  // null once the target is forgotten, until compaction
    std::vector<Slot> actions;
  };
  Element* find(const Node& target) const;
  void remove(Element& element, size_t index);
  void compact();

  std::vector<std::unique_ptr<Element>> elements_;
  std::vector<std::unique_ptr<Element>> retired_;  // emptied during a step, freed after it
  std::unordered_map<const Node*, Element*> index_;
  uint64_t step_ = 0;  // counts update() calls; slots added during step n are skipped until step n + 1
  bool stepping_ = false;
  bool needsCompaction_ = false;
};

}  // namespace engine
