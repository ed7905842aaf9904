#pragma once
// The scene-graph node: a transform (position, anchor, size, rotation, scale, skew), colour and opacity,
// a tag and a z-order, children, per-frame updates, timers and actions.
//
// Ownership: a parent holds its children strongly; a child points back at its parent without owning it.
// Nodes are always made with std::make_shared (or a create() factory), because the scheduler and the action
// manager keep a node alive while its own callback runs, so a node may remove itself from inside it.
//
// Children are kept in drawing order: by z-order, equal z by order of arrival (adding or reordering a child
// makes it the last among its z). A visit draws the children with negative z, then the node, then the rest.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/geometry.h"
#include "engine/timer.h"

namespace engine {

class Action;
class Renderer;

class Node : public std::enable_shared_from_this<Node> {
 public:
  static constexpr int kNoTag = -1;

  static std::shared_ptr<Node> create();
  Node();
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // --- Geometry ---
  Vec2 position() const { return position_; }
  virtual void setPosition(Vec2 position);
  void setPosition(float x, float y) { setPosition(Vec2{x, y}); }

  // The anchor is relative to the content size: (0.5, 0.5) is the centre. A plain node's anchor is (0, 0).
  Vec2 anchorPoint() const { return anchorPoint_; }
  virtual void setAnchorPoint(Vec2 anchor);
  Vec2 anchorPointInPoints() const { return anchorPointInPoints_; }

  Size contentSize() const { return contentSize_; }
  virtual void setContentSize(Size size);

  // When set, position places the node's bottom-left corner, whatever its anchor (scenes and layers).
  bool ignoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }
  void setIgnoreAnchorPointForPosition(bool ignore);

  float rotation() const { return rotation_; }  // degrees, clockwise
  virtual void setRotation(float degrees);

  float scaleX() const { return scaleX_; }
  float scaleY() const { return scaleY_; }
  // scale() reads scaleX; meaningful when both are equal.
  float scale() const { return scaleX_; }
  virtual void setScaleX(float s);
  virtual void setScaleY(float s);
  virtual void setScale(float s);

  float skewX() const { return skewX_; }  // degrees
  float skewY() const { return skewY_; }
  virtual void setSkewX(float degrees);
  virtual void setSkewY(float degrees);

  bool isVisible() const { return visible_; }
  virtual void setVisible(bool visible) { visible_ = visible; }

  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

  int zOrder() const { return zOrder_; }

  // --- Colour and opacity ---
  // Each node keeps its own colour and opacity and a "displayed" value: its own multiplied by its parent's
  // displayed value when the parent cascades (off by default; menus and menu items cascade). Drawing nodes
  // read the displayed values and override the update hooks to refresh their vertices.
  Color3B color() const { return color_; }
  virtual void setColor(Color3B color);
  uint8_t opacity() const { return opacity_; }
  virtual void setOpacity(uint8_t opacity);
  Color3B displayedColor() const { return displayedColor_; }
  uint8_t displayedOpacity() const { return displayedOpacity_; }

  bool cascadeColorEnabled() const { return cascadeColor_; }
  void setCascadeColorEnabled(bool enabled);
  bool cascadeOpacityEnabled() const { return cascadeOpacity_; }
  void setCascadeOpacityEnabled(bool enabled);
  // Recompute the displayed value from the parent's displayed one and pass it on to cascading children.
  virtual void updateDisplayedColor(Color3B parentColor);
  virtual void updateDisplayedOpacity(uint8_t parentOpacity);

  // --- Children ---
  void addChild(std::shared_ptr<Node> child);
  void addChild(std::shared_ptr<Node> child, int zOrder);
  void addChild(std::shared_ptr<Node> child, int zOrder, int tag);
  // The first child in drawing order with the tag, or null.
  std::shared_ptr<Node> getChildByTag(int tag) const;
  const std::vector<std::shared_ptr<Node>>& children() const { return children_; }
  size_t childrenCount() const { return children_.size(); }
  Node* parent() const { return parent_; }

  // Removing with cleanup stops the node's actions, timers and updates (and those of its subtree).
  void removeFromParent(bool cleanup = true);
  void removeChild(Node* child, bool cleanup = true);
  // Removes the first child in drawing order with the tag; logs when there is none.
  void removeChildByTag(int tag, bool cleanup = true);
  void removeAllChildren(bool cleanup = true);
  // Moves the child to z, as the last among its new z.
  void reorderChild(Node* child, int zOrder);

  // --- Life on stage ---
  // True between onEnter and onExit: the node is in the running scene's tree.
  bool isRunning() const { return running_; }
  // onEnter resumes the node's updates, timers and actions and then enters the children; onExit leaves the
  // children first and then pauses the node. Overrides call the base first.
  virtual void onEnter();
  virtual void onExit();
  // Stops actions, timers and the update of this node and its subtree.
  virtual void cleanup();

  // --- Per-frame update and timers ---
  // update(dt) runs once per frame while the node is on stage. Lower priorities run first; equal priorities
  // in the order they were scheduled.
  void scheduleUpdate(int priority = 0);
  void unscheduleUpdate();
  virtual void update(float dt);
  // A timer with this node as its target: paused off stage, invalidated by cleanup. See timer.h.
  std::shared_ptr<Timer> schedule(Timer::Callback callback, double interval, int times = Timer::kForever,
                                  double delay = Timer::kDelayOfOneInterval);
  void unscheduleAllTimers();
  // Pauses or resumes this node's updates, timers and actions (onEnter and onExit do this).
  void pauseSchedulerAndActions() { paused_ = true; }
  void resumeSchedulerAndActions() { paused_ = false; }
  // Whether the scheduler and the action manager skip this node (off stage, or paused by hand).
  bool isPaused() const { return paused_; }

  // --- Actions ---
  // Starts the action on this node; the returned pointer lets the caller stop it later.
  std::shared_ptr<Action> runAction(std::shared_ptr<Action> action);
  void stopAllActions();
  void stopAction(const std::shared_ptr<Action>& action);
  void stopActionByTag(int tag);
  std::shared_ptr<Action> getActionByTag(int tag) const;
  size_t numberOfRunningActions() const;

  // --- Transforms ---
  // Parent space <- node space: anchor, skew, scale, rotation (clockwise), then position.
  const AffineTransform& nodeToParentTransform() const;
  AffineTransform parentToNodeTransform() const { return nodeToParentTransform().invert(); }
  AffineTransform nodeToWorldTransform() const;
  AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().invert(); }
  Vec2 convertToNodeSpace(Vec2 worldPoint) const;
  Vec2 convertToWorldSpace(Vec2 nodePoint) const;
  // Relative to the anchor point rather than the bottom-left corner.
  Vec2 convertToNodeSpaceAR(Vec2 worldPoint) const;
  Vec2 convertToWorldSpaceAR(Vec2 nodePoint) const;
  // The content rectangle in the parent's space (axis-aligned around the transformed box).
  Rect boundingBox() const;
  // The content rectangle in world space.
  Rect worldBoundingBox() const;
  // Whether this node and every ancestor is visible.
  bool isVisibleOnScreen() const;

  // --- Drawing ---
  // Draws this node alone, against renderer.currentMatrix(); a plain node draws nothing.
  virtual void draw(Renderer& renderer);
  // Skips an invisible node; otherwise pushes the transform, visits children with negative z, draws
  // itself, visits the rest, and pops. Drawing must not add or remove nodes.
  virtual void visit(Renderer& renderer);

 protected:
  // For subclasses that keep a transform of their own making (rare).
  void markTransformDirty() { transformDirty_ = true; }

 private:
  void insertChild(std::shared_ptr<Node> child, int zOrder);
  void detachChild(size_t index, bool cleanup);
  void updateAnchorInPoints();

  Vec2 position_;
  Vec2 anchorPoint_;
  Vec2 anchorPointInPoints_;
  Size contentSize_;
  float rotation_ = 0;
  float scaleX_ = 1, scaleY_ = 1;
  float skewX_ = 0, skewY_ = 0;
  bool ignoreAnchorPointForPosition_ = false;
  bool visible_ = true;
  int tag_ = kNoTag;
  int zOrder_ = 0;

  Color3B color_, displayedColor_;
  uint8_t opacity_ = 255, displayedOpacity_ = 255;
  bool cascadeColor_ = false, cascadeOpacity_ = false;

  Node* parent_ = nullptr;
  std::vector<std::shared_ptr<Node>> children_;
  bool running_ = false;
  bool paused_ = true;

  mutable AffineTransform transform_;
  mutable bool transformDirty_ = true;
};

}  // namespace engine
