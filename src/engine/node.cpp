/*
 * Implements the scene-graph node: cached local transforms, cascading colour and opacity, the
 * z-sorted child list with its enter, exit and cleanup hooks, and thin forwards to the director's
 * scheduler and action manager. Geometry setters store a value and mark the transform dirty, and
 * nodeToParentTransform rebuilds it on demand. Adding a child links it, pushes the parent's
 * displayed colour and opacity into it, and enters it when the parent is running; detaching undoes
 * these steps in the opposite order. The enter, exit and cleanup hooks iterate over copies of the
 * child list, so they may add or remove nodes while they run.
 */
#include "engine/node.h"

#include <algorithm>
#include <cmath>

#include "engine/action.h"
#include "engine/director.h"
#include "engine/renderer.h"
#include "engine/scheduler.h"
#include "os/log.h"

namespace engine {

namespace {

Scheduler& scheduler() { return Director::instance().scheduler(); }

// Integer scaling of 0–255 values, rounded down: 128 with 128 gives 16384 / 255 = 64, and either
// side at 255 returns the other unchanged.
uint8_t multiplyOpacity(uint8_t a, uint8_t b) { return static_cast<uint8_t>(a * b / 255); }

Color3B multiplyColor(Color3B a, Color3B b) {
  return {static_cast<uint8_t>(a.r * b.r / 255), static_cast<uint8_t>(a.g * b.g / 255),
          static_cast<uint8_t>(a.b * b.b / 255)};
}

}  // namespace

std::shared_ptr<Node> Node::create() { return std::make_shared<Node>(); }

Node::Node() = default;

Node::~Node() {
  // Children outlive their parent only if someone else holds them; they must not point back at us.
  for (auto& child : children_) child->parent_ = nullptr;
  // Drops any timers or updates still registered for this node, so none fire against it after
  // destruction.
  scheduler().unscheduleAllForTarget(*this);
}

// --- Geometry ---

void Node::setPosition(Vec2 position) {
  position_ = position;
  transformDirty_ = true;
}

void Node::setAnchorPoint(Vec2 anchor) {
  anchorPoint_ = anchor;
  updateAnchorInPoints();
}

void Node::setContentSize(Size size) {
  contentSize_ = size;
  updateAnchorInPoints();
}

void Node::updateAnchorInPoints() {
  // Kept in points so transforms need no further scaling: anchor (0.5, 0.5) on a 100 x 50 node
  // gives (50, 25). It is recomputed whenever the anchor or the size changes.
  anchorPointInPoints_ = {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
  transformDirty_ = true;
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
  ignoreAnchorPointForPosition_ = ignore;
  transformDirty_ = true;
}

void Node::setRotation(float degrees) {
  rotation_ = degrees;
  transformDirty_ = true;
}

void Node::setScaleX(float s) {
  scaleX_ = s;
  transformDirty_ = true;
}

void Node::setScaleY(float s) {
  scaleY_ = s;
  transformDirty_ = true;
}

void Node::setScale(float s) {
  scaleX_ = scaleY_ = s;
  transformDirty_ = true;
}

void Node::setSkewX(float degrees) {
  skewX_ = degrees;
  transformDirty_ = true;
}

void Node::setSkewY(float degrees) {
  skewY_ = degrees;
  transformDirty_ = true;
}

// --- Colour and opacity ---

// A cascading node passes its displayed colour (opacity) on to all its children.

void Node::setColor(Color3B color) {
  color_ = color;
  // The parent's displayed colour is used only when the parent cascades. Otherwise the node's own
  // colour shows, because multiplying by white leaves it unchanged (c * 255 / 255 = c).
  updateDisplayedColor(parent_ && parent_->cascadeColor_ ? parent_->displayedColor_ : Color3B::white());
}

void Node::setOpacity(uint8_t opacity) {
  opacity_ = opacity;
  updateDisplayedOpacity(parent_ && parent_->cascadeOpacity_ ? parent_->displayedOpacity_ : 255);
}

void Node::setCascadeColorEnabled(bool enabled) {
  cascadeColor_ = enabled;
  // Turning cascade off resets each child to its own value; turning it on multiplies each child by
  // this node's displayed value.
  for (auto& child : children_) child->updateDisplayedColor(enabled ? displayedColor_ : Color3B::white());
}

void Node::setCascadeOpacityEnabled(bool enabled) {
  cascadeOpacity_ = enabled;
  for (auto& child : children_) child->updateDisplayedOpacity(enabled ? displayedOpacity_ : 255);
}

void Node::updateDisplayedColor(Color3B parentColor) {
  displayedColor_ = multiplyColor(color_, parentColor);
  // A non-cascading node stops the propagation here, and its children keep their current values.
  if (!cascadeColor_) return;
  for (auto& child : children_) child->updateDisplayedColor(displayedColor_);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
  displayedOpacity_ = multiplyOpacity(opacity_, parentOpacity);
  if (!cascadeOpacity_) return;
  for (auto& child : children_) child->updateDisplayedOpacity(displayedOpacity_);
}

// --- Children ---

void Node::addChild(std::shared_ptr<Node> child) {
  if (child) addChild(child, child->zOrder_, child->tag_);
}

void Node::addChild(std::shared_ptr<Node> child, int zOrder) {
  if (child) addChild(child, zOrder, child->tag_);
}

void Node::addChild(std::shared_ptr<Node> child, int zOrder, int tag) {
  if (!child) return;
  // A node sits in at most one child list, so callers must remove it first.
  if (child->parent_) {
    os::log("Node: child already has a parent; not added");
    return;
  }
  // Walks up from this node, so adding an ancestor, or the node to itself, is refused instead of
  // forming a cycle.
  for (const Node* n = this; n; n = n->parent_) {
    if (n == child.get()) {
      os::log("Node: a node cannot be added under itself; not added");
      return;
    }
  }
  child->tag_ = tag;
  child->parent_ = this;
  // The raw pointer is taken before the shared_ptr is moved into the list.
  Node* added = child.get();
  insertChild(std::move(child), zOrder);
  if (cascadeColor_) added->updateDisplayedColor(displayedColor_);
  if (cascadeOpacity_) added->updateDisplayedOpacity(displayedOpacity_);
  // Entering last means the child's onEnter already sees its parent, its place in the list and its
  // displayed values.
  if (running_) added->onEnter();
}

void Node::insertChild(std::shared_ptr<Node> child, int zOrder) {
  child->zOrder_ = zOrder;
  // Last among equal z: after every child whose z is not greater.
  auto at = std::upper_bound(children_.begin(), children_.end(), zOrder,
                             [](int z, const std::shared_ptr<Node>& c) { return z < c->zOrder_; });
  // With children at z 0, 0, 1, a new child at z 0 goes to index 2, just before the z 1 child.
  children_.insert(at, std::move(child));
}

std::shared_ptr<Node> Node::getChildByTag(int tag) const {
  for (const auto& child : children_) {
    if (child->tag_ == tag) return child;
  }
  return nullptr;
}

void Node::removeFromParent(bool cleanup) {
  if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [&](const std::shared_ptr<Node>& c) { return c.get() == child; });
  if (it != children_.end()) detachChild(static_cast<size_t>(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
  auto it =
      std::find_if(children_.begin(), children_.end(), [&](const std::shared_ptr<Node>& c) { return c->tag_ == tag; });
  if (it == children_.end()) {
    os::logf("Node: no child with tag %d to remove", tag);
    return;
  }
  detachChild(static_cast<size_t>(it - children_.begin()), cleanup);
}

// Detaching from the back each time keeps the index in range as the list shrinks.
void Node::removeAllChildren(bool cleanup) {
  while (!children_.empty()) detachChild(children_.size() - 1, cleanup);
}

void Node::detachChild(size_t index, bool cleanup) {
  // Hold the child: its exit hooks run while it is still ours, and it may be the last owner's only link.
  std::shared_ptr<Node> child = children_[index];
  // Exit runs before cleanup and before unlinking, so exit hooks still see the parent.
  if (running_) child->onExit();
  if (cleanup) child->cleanup();
  // The hooks may have rearranged the children; find it again.
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  child->parent_ = nullptr;
  children_.erase(it);
  // Once unlinked, the child shows its own colour and opacity again.
  if (cascadeColor_) child->updateDisplayedColor(Color3B::white());
  if (cascadeOpacity_) child->updateDisplayedOpacity(255);
}

void Node::reorderChild(Node* child, int zOrder) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [&](const std::shared_ptr<Node>& c) { return c.get() == child; });
  if (it == children_.end()) return;
  // Reinserting through insertChild makes the child last among its new z, even when z is
  // unchanged.
  std::shared_ptr<Node> held = std::move(*it);
  children_.erase(it);
  insertChild(std::move(held), zOrder);
}

// --- Life on stage ---

void Node::onEnter() {
  running_ = true;
  // The node resumes before its children, so its timers and actions are live when the children's
  // enter hooks run.
  resumeSchedulerAndActions();
  // A copy: an enter hook may add or remove siblings.
  const auto children = children_;
  for (const auto& child : children) {
    // Skips children that a hook has removed or already entered.
    if (child->parent_ == this && !child->running_) child->onEnter();
  }
}

void Node::onExit() {
  const auto children = children_;
  for (const auto& child : children) {
    if (child->parent_ == this && child->running_) child->onExit();
  }
  // Pauses only after the children have left, mirroring onEnter.
  pauseSchedulerAndActions();
  running_ = false;
}

// Unlike onExit, this checks neither parent links nor running state and recurses into the whole
// current subtree.
void Node::cleanup() {
  scheduler().unscheduleAllForTarget(*this);
  const auto children = children_;
  for (const auto& child : children) child->cleanup();
}

// --- Per-frame update and timers ---

void Node::scheduleUpdate(int priority) { scheduler().scheduleUpdate(*this, priority); }

void Node::unscheduleUpdate() { scheduler().unscheduleUpdate(*this); }

void Node::update(float) {}

std::shared_ptr<Timer> Node::schedule(Timer::Callback callback, double interval, int times, double delay) {
  return scheduler().scheduleTimer(std::move(callback), interval, times, delay, this);
}

void Node::unscheduleAllTimers() { scheduler().unscheduleTimers(*this); }

// --- Actions ---

std::shared_ptr<Action> Node::runAction(std::shared_ptr<Action> action) {
  // Returns null when the action manager refuses the action, so the caller can tell whether it
  // started.
  if (!scheduler().actionManager().addAction(action, *this)) return nullptr;
  return action;
}

void Node::stopAllActions() { scheduler().actionManager().removeAllActionsFromTarget(*this); }

void Node::stopAction(const std::shared_ptr<Action>& action) {
  // Ignores null actions and actions whose target is another node.
  if (action && action->target() == this) scheduler().actionManager().removeAction(*action);
}

void Node::stopActionByTag(int tag) { scheduler().actionManager().removeActionByTag(tag, *this); }

std::shared_ptr<Action> Node::getActionByTag(int tag) const {
  return scheduler().actionManager().getActionByTag(tag, *this);
}

size_t Node::numberOfRunningActions() const {
  return scheduler().actionManager().numberOfRunningActionsInTarget(*this);
}

// --- Transforms ---

const AffineTransform& Node::nodeToParentTransform() const {
  // Each node caches only its own transform, so moving a parent does not rebuild the cached
  // transforms of its children.
  if (!transformDirty_) return transform_;
  Vec2 translation = position_;
  // With the anchor ignored, adding the anchor offset cancels the first translation, which places
  // the bottom-left corner at position.
  if (ignoreAnchorPointForPosition_) translation += anchorPointInPoints_;
  // With anchor (50, 25), position (200, 100) and no scale or rotation, the corner (0, 0) maps to
  // (-50, -25) and then to (150, 75), so the anchor lands on the position.
  AffineTransform t = AffineTransform::translation(-anchorPointInPoints_.x, -anchorPointInPoints_.y);
  if (skewX_ != 0 || skewY_ != 0) {
    t = t.concat({1, std::tan(degreesToRadians(skewY_)), std::tan(degreesToRadians(skewX_)), 1, 0, 0});
  }
  t = t.concat(AffineTransform::scaling(scaleX_, scaleY_));
  // The angle is negated because rotation counts clockwise.
  if (rotation_ != 0) t = t.concat(AffineTransform::rotation(-degreesToRadians(rotation_)));
  transform_ = t.concat(AffineTransform::translation(translation.x, translation.y));
  transformDirty_ = false;
  return transform_;
}

AffineTransform Node::nodeToWorldTransform() const {
  AffineTransform t = nodeToParentTransform();
  // Composes outward from this node to the root; no ancestor is skipped for being invisible or off
  // stage.
  for (const Node* p = parent_; p; p = p->parent_) t = t.concat(p->nodeToParentTransform());
  return t;
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const { return worldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const { return nodeToWorldTransform().apply(nodePoint); }

// The AR variants measure from the anchor: a world point on the anchor converts to (0, 0).
Vec2 Node::convertToNodeSpaceAR(Vec2 worldPoint) const { return convertToNodeSpace(worldPoint) - anchorPointInPoints_; }

Vec2 Node::convertToWorldSpaceAR(Vec2 nodePoint) const { return convertToWorldSpace(nodePoint + anchorPointInPoints_); }

Rect Node::boundingBox() const { return nodeToParentTransform().apply(Rect{{0, 0}, contentSize_}); }

// An axis-aligned box around the transformed content rectangle; Menu hit-tests touches against it.
Rect Node::worldBoundingBox() const { return nodeToWorldTransform().apply(Rect{{0, 0}, contentSize_}); }

bool Node::isVisibleOnScreen() const {
  for (const Node* n = this; n; n = n->parent_) {
    if (!n->visible_) return false;
  }
  return true;
}

// --- Drawing ---

void Node::draw(Renderer&) {}

void Node::visit(Renderer& renderer) {
  // An invisible node hides its whole subtree.
  if (!visible_) return;
  renderer.pushMatrix();
  renderer.multiplyMatrix(nodeToParentTransform());
  size_t i = 0;
  // Relies on the z-sorted list: the first loop stops at the first child with non-negative z, and
  // the second loop continues from there.
  for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i) children_[i]->visit(renderer);
  draw(renderer);
  for (; i < children_.size(); ++i) children_[i]->visit(renderer);
  renderer.popMatrix();
}

}  // namespace engine
