/*
 * Instant actions whose update acts once on the node the action started with, whatever progress
 * value it is given, and does nothing when there is no target. Show, Hide and Place set visibility
 * or position. CallFunc calls its function without the node, CallFuncN passes the node, and
 * RemoveSelf detaches the node from its parent.
 */
#include "engine/actions_instant.h"

#include "engine/node.h"

namespace engine {

std::shared_ptr<Show> Show::create() { return std::make_shared<Show>(); }

void Show::update(float) {
  if (target_) target_->setVisible(true);
}

std::shared_ptr<Hide> Hide::create() { return std::make_shared<Hide>(); }

void Hide::update(float) {
  if (target_) target_->setVisible(false);
}

std::shared_ptr<Place> Place::create(Vec2 position) { return std::make_shared<Place>(position); }

void Place::update(float) {
  if (target_) target_->setPosition(position_);
}

std::shared_ptr<CallFunc> CallFunc::create(std::function<void()> function) {
  return std::make_shared<CallFunc>(std::move(function));
}

void CallFunc::update(float) {
  // An empty function is skipped.
  if (function_) function_();
}

std::shared_ptr<CallFuncN> CallFuncN::create(std::function<void(Node&)> function) {
  return std::make_shared<CallFuncN>(std::move(function));
}

void CallFuncN::update(float) {
  if (target_ && function_) function_(*target_);
}

std::shared_ptr<RemoveSelf> RemoveSelf::create(bool cleanup) { return std::make_shared<RemoveSelf>(cleanup); }

void RemoveSelf::update(float) {
  // With cleanup true, the node's removal is passed the flag so it can stop this action too.
  if (target_) target_->removeFromParent(cleanup_);
}

}  // namespace engine
