#include "engine/action_manager.h"

#include <algorithm>

#include "engine/action.h"
#include "engine/node.h"
#include "os/log.h"

namespace engine {

bool ActionManager::addAction(std::shared_ptr<Action> action, Node& target) {
  if (!action) return false;
  if (action->isRunning()) {
    os::log("Action already running on a node; make a new action object for each node");
    return false;
  }
  Element* element = find(target);
  if (!element) {
    elements_.push_back(std::make_unique<Element>(Element{&target, {}}));
    element = elements_.back().get();
    index_[&target] = element;
  }
  // Stamp with the step that is running (if any) so that update() leaves it for the next frame.
  element->actions.push_back({action, stepping_ ? step_ : 0});
  action->startWithTarget(&target);
  return true;
}

ActionManager::Element* ActionManager::find(const Node& target) const {
  auto it = index_.find(&target);
  return it == index_.end() ? nullptr : it->second;
}

void ActionManager::remove(Element& element, size_t index) {
  std::shared_ptr<Action> action = std::move(element.actions[index].action);
  if (stepping_) {
    needsCompaction_ = true;
  } else {
    element.actions.erase(element.actions.begin() + static_cast<std::ptrdiff_t>(index));
    if (element.actions.empty()) {
      index_.erase(element.target);
      element.target = nullptr;
      compact();
    }
  }
  if (action && action->isRunning()) action->stop();
}

void ActionManager::removeAction(const Action& action) {
  Node* target = action.target();
  if (!target) return;
  Element* element = find(*target);
  if (!element) return;
  for (size_t i = 0; i < element->actions.size(); ++i) {
    if (element->actions[i].action.get() == &action) {
      remove(*element, i);
      return;
    }
  }
}

void ActionManager::removeActionByTag(int tag, const Node& target) {
  Element* element = find(target);
  if (!element) return;
  for (size_t i = 0; i < element->actions.size(); ++i) {
    const auto& action = element->actions[i].action;
    if (action && action->tag() == tag) {
      remove(*element, i);
      return;
    }
  }
}

void ActionManager::removeAllActionsFromTarget(const Node& target) {
  Element* element = find(target);
  if (!element) return;
  // Forget the target at once (it may be on its way out of memory) and detach the list before stopping:
  // a stop() may run code that gives the node new actions, which then start a fresh list.
  std::vector<Slot> actions = std::move(element->actions);
  element->actions.clear();
  element->target = nullptr;
  index_.erase(&target);
  if (stepping_) {
    needsCompaction_ = true;
  } else {
    compact();
  }
  for (Slot& slot : actions) {
    if (slot.action && slot.action->isRunning()) slot.action->stop();
  }
}

void ActionManager::removeAllActions() {
  std::vector<std::unique_ptr<Element>> elements = std::move(elements_);
  elements_.clear();
  index_.clear();
  std::vector<Slot> actions;
  for (auto& element : elements) {
    for (Slot& slot : element->actions) actions.push_back(std::move(slot));
    element->actions.clear();
    element->target = nullptr;
  }
  // update() may be walking one of these elements right now; keep them until it is done.
  if (stepping_) {
    retired_.insert(retired_.end(), std::make_move_iterator(elements.begin()), std::make_move_iterator(elements.end()));
  }
  for (Slot& slot : actions) {
    if (slot.action && slot.action->isRunning()) slot.action->stop();
  }
}

std::shared_ptr<Action> ActionManager::getActionByTag(int tag, const Node& target) const {
  const Element* element = find(target);
  if (!element) return nullptr;
  for (const Slot& slot : element->actions) {
    if (slot.action && slot.action->tag() == tag) return slot.action;
  }
  return nullptr;
}

size_t ActionManager::numberOfRunningActionsInTarget(const Node& target) const {
  const Element* element = find(target);
  if (!element) return 0;
  return static_cast<size_t>(std::count_if(element->actions.begin(), element->actions.end(),
                                           [](const Slot& slot) { return slot.action != nullptr; }));
}

void ActionManager::update(float dt) {
  ++step_;
  stepping_ = true;
  // Elements and slots may be appended while we walk; index, never iterate, and re-read sizes.
  for (size_t e = 0; e < elements_.size(); ++e) {
    Element* element = elements_[e].get();
    if (!element->target || element->target->isPaused()) continue;
    std::shared_ptr<Node> keepAlive = element->target->weak_from_this().lock();
    for (size_t i = 0; i < element->actions.size(); ++i) {
      if (element->actions[i].addedInStep == step_) continue;
      std::shared_ptr<Action> action = element->actions[i].action;
      if (!action) continue;
      action->step(dt);
      // The step may have stopped this action, others, or everything on the node.
      if (i < element->actions.size() && element->actions[i].action == action && action->isDone()) {
        remove(*element, i);
      }
      if (!element->target || element->target->isPaused()) break;
    }
  }
  stepping_ = false;
  retired_.clear();
  if (needsCompaction_) compact();
}

void ActionManager::compact() {
  needsCompaction_ = false;
  for (auto& element : elements_) {
    auto& actions = element->actions;
    actions.erase(std::remove_if(actions.begin(), actions.end(), [](const Slot& s) { return !s.action; }),
                  actions.end());
    if (actions.empty() && element->target) {
      index_.erase(element->target);
      element->target = nullptr;
    }
  }
  elements_.erase(
      std::remove_if(elements_.begin(), elements_.end(), [](const std::unique_ptr<Element>& e) { return !e->target; }),
      elements_.end());
}

}  // namespace engine
