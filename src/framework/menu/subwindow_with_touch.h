#pragma once
// Touch areas: rectangular regions of a screen that take the touches beginning inside them, instead of the
// layer that owns them. SubWindowWithTouch is the base of every touch area (the carousel list derives from
// it); its operations do nothing, so an area that contains a touch swallows it and answers NO.
//
// Points are in the engine's GL coordinates (origin bottom-left, in points), already converted by the owner.
//
// The owner of an ordered list of areas routes touches like this (TouchAreaRouter does it):
//   began: forget the current area; the first area whose touchArea contains the point becomes current,
//          gets touchBegan and its answer is the owner's; with none, the owner handles the touch itself;
//   moved / ended: the current area, if any, gets the point (it is not forgotten at the end);
//   tick(dt) once per frame for areas that animate, and finish() when the area's screen goes away.
#include <memory>
#include <optional>
#include <vector>

#include "engine/geometry.h"

namespace engine {
class Node;
}

namespace framework::menu {

class SubWindowWithTouch {
 public:
  SubWindowWithTouch() = default;
  virtual ~SubWindowWithTouch() = default;
  SubWindowWithTouch(const SubWindowWithTouch&) = delete;
  SubWindowWithTouch& operator=(const SubWindowWithTouch&) = delete;

  // Whether the area keeps the touch; the base area keeps none.
  virtual bool touchBegan(engine::Point point);
  virtual void touchMoved(engine::Point point);
  virtual void touchEnded(engine::Point point);
  // Seconds since the previous frame.
  virtual void tick(float dt);
  // The area's screen goes away: a subclass releases its nodes here.
  virtual void finish();

  engine::Rect touchArea() const { return touchArea_; }
  void setTouchArea(engine::Rect area) { touchArea_ = area; }

 private:
  engine::Rect touchArea_;
};

// One sample of a gesture, for the owner's gesture code.
struct GesturePoint {
  engine::Point position;
  float time = 0;  // seconds
};

// The rectangle test touch areas use: the lower edges are inside, the upper edges outside, and a rectangle
// of zero width or height holds nothing (unlike engine::Rect::containsPoint, whose edges are all inside).
bool touchAreaContainsPoint(const engine::Rect& area, engine::Point point);

// The first area, in list order, whose touchArea contains the point; null when none does.
std::shared_ptr<SubWindowWithTouch> touchAreaForPoint(const std::vector<std::shared_ptr<SubWindowWithTouch>>& areas,
                                                      engine::Point point);

// The position of a node in the space of its outermost ancestor: the sum of the bounding-box origins up the
// parent chain (exact for unscaled, unrotated ancestors). A null node counts as a zero box.
engine::Point absolutePositionOfNode(const engine::Node* node);

// (b.x - a.x)^2 + (b.y - a.y)^2; callers compare it with a squared distance.
float pointDistanceSquared(engine::Point a, engine::Point b);

// The owner's side of touch routing over an ordered list of areas (see the top of this file).
class TouchAreaRouter {
 public:
  // The answer of the area that took the touch, or nothing when the touch is the owner's.
  std::optional<bool> touchBegan(const std::vector<std::shared_ptr<SubWindowWithTouch>>& areas, engine::Point point);
  // Whether an area received the point.
  bool touchMoved(engine::Point point);
  bool touchEnded(engine::Point point);

  const std::shared_ptr<SubWindowWithTouch>& currentArea() const { return current_; }
  void setCurrentArea(std::shared_ptr<SubWindowWithTouch> area) { current_ = std::move(area); }

 private:
  std::shared_ptr<SubWindowWithTouch> current_;
};

}  // namespace framework::menu
