/*
 * Implements the do-nothing base touch area and the free helpers for hit-testing, node positions
 * and squared distances. The router also lives here: it remembers the area where a touch began and
 * forwards that touch's later moves and ends to it.
 */
#include "framework/menu/subwindow_with_touch.h"

#include <algorithm>

#include "engine/node.h"

namespace framework::menu {

// A base area answers NO, yet the router still makes it current, so its later moves and ends go to
// it rather than to the owner.
bool SubWindowWithTouch::touchBegan(engine::Point) { return false; }
void SubWindowWithTouch::touchMoved(engine::Point) {}
void SubWindowWithTouch::touchEnded(engine::Point) {}
void SubWindowWithTouch::tick(float) {}
void SubWindowWithTouch::finish() {}

bool touchAreaContainsPoint(const engine::Rect& area, engine::Point point) {
  // Sizes may be negative: the rectangle spans from the origin the other way.
  float x0 = std::min(area.origin.x, area.origin.x + area.size.width);
  float x1 = std::max(area.origin.x, area.origin.x + area.size.width);
  float y0 = std::min(area.origin.y, area.origin.y + area.size.height);
  float y1 = std::max(area.origin.y, area.origin.y + area.size.height);
  // Example: origin (10, 20) and size (-4, 5) span x from 6 to 10 and y from 20 to 25, so (6, 20)
  // is inside and (10, 22) is outside.
  return point.x >= x0 && point.x < x1 && point.y >= y0 && point.y < y1;
}

std::shared_ptr<SubWindowWithTouch> touchAreaForPoint(const std::vector<std::shared_ptr<SubWindowWithTouch>>& areas,
                                                      engine::Point point) {
  for (const auto& area : areas) {
    // Null entries are skipped, and an earlier entry shadows any later one that overlaps it.
    if (area && touchAreaContainsPoint(area->touchArea(), point)) return area;
  }
  return nullptr;
}

engine::Point absolutePositionOfNode(const engine::Node* node) {
  if (!node) return {};
  engine::Point origin = node->boundingBox().origin;
  // The recursion includes the root's own origin. For example, a node at (5, 5) under a parentless
  // parent at (100, 0) gives (105, 5).
  return node->parent() ? absolutePositionOfNode(node->parent()) + origin : origin;
}

float pointDistanceSquared(engine::Point a, engine::Point b) {
  float dx = b.x - a.x, dy = b.y - a.y;
  return dx * dx + dy * dy;
}

std::optional<bool> TouchAreaRouter::touchBegan(const std::vector<std::shared_ptr<SubWindowWithTouch>>& areas,
                                                engine::Point point) {
  // This is assigned even on a miss, so a touch outside every area clears the previous touch's
  // area and later moved and ended calls return false.
  current_ = touchAreaForPoint(areas, point);
  if (!current_) return std::nullopt;
  // The area may drop itself from the owner's list while handling the touch; keep it alive meanwhile.
  auto area = current_;
  return area->touchBegan(point);
}

bool TouchAreaRouter::touchMoved(engine::Point point) {
  if (!current_) return false;
  auto area = current_;
  area->touchMoved(point);
  return true;
}

bool TouchAreaRouter::touchEnded(engine::Point point) {
  if (!current_) return false;
  // current_ is kept after the touch ends and is replaced only by the next touchBegan.
  auto area = current_;
  area->touchEnded(point);
  return true;
}

}  // namespace framework::menu
