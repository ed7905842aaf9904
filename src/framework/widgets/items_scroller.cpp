/*
 * Runs the scroller's layout, scissor-clipped drawing, touch tracking, per-frame glide and
 * selection. Its position is `_offset`. touchBegan stores offset minus finger, and each touchMoved
 * sets the offset along the axis to that stored value plus the finger, so the list stays under the
 * finger; touchMoved also derives `velMul` from the move speed. While dragging, moveTick samples a
 * velocity from the frame's position change; after a moved release it glides that velocity down
 * and springs back past an end. A release that stayed within the tap radius selects the child
 * under it and tells the delegate.
 */
#include "framework/widgets/items_scroller.h"

#include <algorithm>
#include <chrono>

#include "engine/actions_interval.h"
#include "engine/director.h"
#include "engine/gl_state.h"
#include "framework/menu/subwindow_with_touch.h"
#include "os/log.h"

namespace framework::widgets {

namespace {

// A finger within about 5.7 points (the square root of 32) of where it went down still makes a
// tap.
constexpr float kTapRadiusSquared = 32;         // points squared
// The shortest interval a move is timed over, so fast events do not divide by tiny times.
constexpr double kShortestMoveInterval = 0.35;  // seconds
constexpr float kGlideDecay = 0.95f;            // per frame
constexpr float kSpringBackSeconds = 0.3f;

// Seconds since the first call, from the monotonic steady clock; `start` is fixed on that first
// call.
double mediaTime() {
  static const auto start = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

std::shared_ptr<ItemsScroller> ItemsScroller::itemsScrollerWithItems(
    const std::vector<std::shared_ptr<engine::Node>>& items, int32_t orientation, engine::Rect rect) {
  return std::make_shared<ItemsScroller>(items, orientation, rect);
}

ItemsScroller::ItemsScroller(const std::vector<std::shared_ptr<engine::Node>>& items, int32_t orientation,
                             engine::Rect rect)
    : _rect(rect), _orientation(orientation), clock_(mediaTime) {
  updateItems(items);
  scheduleUpdate();
}

void ItemsScroller::onEnter() {
  engine::Layer::onEnter();
  registerTargetedTouches(kTouchPriority, _isSwallowTouches);
}

void ItemsScroller::onExit() {
  unregisterTouches();
  engine::Layer::onExit();
}

void ItemsScroller::cleanup() {
  // Dropping the delegate here breaks a cycle where the delegate holds the scroller.
  _delegate = nullptr;
  engine::Layer::cleanup();
}

void ItemsScroller::setIsSwallowTouches(bool swallow) {
  _isSwallowTouches = swallow;
  auto& dispatcher = engine::Director::instance().touchDispatcher();
  // Re-registers only if already registered, so the priority stays the same; when not on stage,
  // onEnter later registers with the new flag.
  if (dispatcher.isRegistered(this)) {
    unregisterTouches();
    registerTargetedTouches(kTouchPriority, _isSwallowTouches);
  }
}

// --- Layout ---

void ItemsScroller::updateItems(const std::vector<std::shared_ptr<engine::Node>>& items) {
  const auto n = static_cast<float>(items.size());
  // An empty list, or a null first item, leaves the content size as it was.
  if (!items.empty() && items.front()) {
    _itemSize = items.front()->contentSize();
    if (horizontal()) {
      // Sizes are truncated to whole points: 3 items of width 100.5 make a content width of 301,
      // not 301.5.
      setContentSize({static_cast<float>(static_cast<int>(n * _itemSize.width)),
                      static_cast<float>(static_cast<int>(_rect.size.height))});
    } else {
      setContentSize({static_cast<float>(static_cast<int>(_rect.size.width)),
                      static_cast<float>(static_cast<int>(n * _itemSize.height))});
    }
  }
  for (size_t i = 0; i < items.size(); ++i) {
    const auto& node = items[i];
    if (!node) continue;
    const engine::Size size = node->contentSize();
    if (horizontal()) {
      // Item i starts at i times its own width, which places equal items end to end.
      node->setPosition(static_cast<float>(i) * size.width, 0);
    } else {
      // Item 0 sits at the top: with content height 300 and items 100 high, items 0, 1 and 2 stand
      // at y 200, 100 and 0.
      const float fromTop = static_cast<float>(i + 1) * size.height;
      node->setPosition(0, contentSize().height - fromTop);
      os::logf("Item %d offsetY='%f'", static_cast<int>(i), fromTop);
    }
    // A node that already has a parent is positioned but not adopted.
    if (!node->parent()) addChild(node);
  }
  _offset = _rect.origin;
  // A vertical list starts with its top at the window's top: window y 50, height 200 and content
  // 300 give offset y -50, so the content spans -50 to 250.
  if (!horizontal()) _offset.y = _rect.origin.y + _rect.size.height - contentSize().height;
  setPosition(_offset);
}

void ItemsScroller::visit(engine::Renderer& renderer) {
  const float f = engine::Director::instance().contentScaleFactor();
  engine::gl::setScissorTest(true);
  // The scissor box is in pixels: at content scale 2, the window (10, 20, 100, 50) becomes (20,
  // 40, 200, 100).
  engine::gl::scissor(static_cast<GLint>(_rect.origin.x * f), static_cast<GLint>(_rect.origin.y * f),
                      static_cast<GLsizei>(_rect.size.width * f), static_cast<GLsizei>(_rect.size.height * f));
  engine::Layer::visit(renderer);
  // The test goes off after drawing, so an enclosing clip does not survive this scroller.
  engine::gl::setScissorTest(false);
}

// --- Touches ---

bool ItemsScroller::touchBegan(const engine::Touch& touch) {
  const engine::Point p = touch.location;
  const bool taken = framework::menu::touchAreaContainsPoint(_rect, p) || !_isSwallowTouches;
  _isDragging = taken;
  _activatedEvent = taken;
  // Holding offset minus finger lets touchMoved set offset = _startSwipe + finger.
  _startSwipe = _offset - p;
  _isFingerMoved = false;
  _startTime = clock_();
  _clickedPoint = p;
  if (taken) {
    // A new touch measures its moves from itself, and a running spring-back gives way to the finger.
    _prevMovPos = p;
    _lastPos = position();
    stopAllActions();
  }
  return taken;
}

void ItemsScroller::touchMoved(const engine::Touch& touch) {
  const engine::Point p = touch.location;
  _distMov = p - _prevMovPos;
  _endTime = clock_();
  _timeDiff = std::max(kShortestMoveInterval, _endTime - _startTime);
  // At the 0.35 s floor, a move needs more than 35 points to lift velMul above 1, since 35 squared
  // over 0.35 squared over 10000 is exactly 1; a 300-point flick gives 73.5, clamped to 5.
  velMul = std::clamp(static_cast<float>(_distMov.lengthSquared() / (_timeDiff * _timeDiff) / 10000), 1.0f, 5.0f);
  // Timing and the tap test run even for a touch that was not taken, though only a taken touch
  // moves the list.
  if (_isDragging) {
    if (horizontal()) {
      _offset.x = _startSwipe.x + p.x;
    } else {
      _offset.y = _startSwipe.y + p.y;
    }
    setPosition(_offset);
  }
  // Only the latest point counts, so a finger that wanders and comes back within the radius still
  // taps.
  _isFingerMoved = _clickedPoint.distanceSquared(p) > kTapRadiusSquared;
  _prevMovPos = p;
  // The next move is timed from this one.
  _startTime = _endTime;
}

void ItemsScroller::touchEnded(const engine::Touch& touch) {
  const auto keepAlive = shared_from_this();  // the delegate may let the scroller go
  release();
  // A touch that was not taken never selects, even if it did not move.
  if (_isFingerMoved || !_activatedEvent) return;
  const int32_t index = itemIndexAt(touch.location);
  if (index >= 0) setSelectedItemIndex(index);
}

void ItemsScroller::touchCancelled(const engine::Touch&) { release(); }

void ItemsScroller::release() {
  _isDragging = false;
  // The glide reuses the velocity moveTick last sampled during the drag, and runs only when the
  // finger moved.
  _isAnimationEnabled = _isFingerMoved;
}

int32_t ItemsScroller::itemIndexAt(engine::Point p) const {
  const engine::Point origin = position();
  // Along the axis the tap is measured inside the list, across it from the scroller's edge.
  const float along = horizontal() ? p.x - origin.x : p.y - origin.y;
  const float across = horizontal() ? p.y : p.x;
  const float acrossStart = horizontal() ? origin.y : origin.x;
  // Indices are child positions, the same ones setSelectedItemIndex takes; the first child that
  // contains the point wins.
  const auto& items = children();
  for (size_t i = 0; i < items.size(); ++i) {
    const engine::Node& item = *items[i];
    const engine::Size size = item.contentSize();
    const float start = horizontal() ? item.position().x : item.position().y;
    const float length = horizontal() ? size.width : size.height;
    const float thickness = horizontal() ? size.height : size.width;
    // The ranges are half-open, so a point on the border of two neighbouring items belongs to the
    // later one.
    if (along >= start && along < start + length && across >= acrossStart && across < acrossStart + thickness) {
      return static_cast<int32_t>(i);
    }
  }
  return -1;
}

// --- Per frame ---

void ItemsScroller::moveTick(float) {
  if (_isDragging) {
    // Moving 10 points in a frame with velMul 5 gives a velocity of 25 points per frame.
    _velPos = (position() - _lastPos) * 0.5f * velMul;
    os::logf("_timeDiff: %.2f, velMul: %.2f", _timeDiff, velMul);
    _lastPos = position();
    return;
  }
  if (!_isAnimationEnabled) return;
  // Decay comes before the step, so that velocity of 25 moves the list 23.75 points on the first
  // glide frame.
  _velPos *= kGlideDecay;
  float& offset = horizontal() ? _offset.x : _offset.y;
  float& velocity = horizontal() ? _velPos.x : _velPos.y;
  offset += velocity;
  const float start = horizontal() ? _rect.origin.x : _rect.origin.y;
  // The far end is where the content's far edge meets the window's far edge: content 1000 wide in
  // a window at x 0 and 300 wide gives -700. For a vertical list this is where updateItems starts
  // it.
  const float far = horizontal() ? -(contentSize().width - _rect.size.width - _rect.origin.x)
                                 : -(contentSize().height - _rect.size.height - _rect.origin.y);
  // The start end is tested first, so a list shorter than its window springs to that end.
  const bool pastStart = offset > start;
  if (pastStart || offset < far) {
    _isAnimationEnabled = false;
    velocity = -velocity;
    // The offset is clamped before the action, so MoveTo animates from where the layer stands to
    // the end, over 0.3 s; a new touch stops it.
    offset = pastStart ? start : far;
    runAction(engine::MoveTo::create(kSpringBackSeconds, _offset));
  } else {
    // Only a glide step inside both ends moves the layer directly.
    setPosition(_offset);
  }
}

// --- Selection ---

void ItemsScroller::setSelectedItemIndex(int32_t index) {
  const auto& items = children();
  const auto count = static_cast<int32_t>(items.size());
  if (index < 0 || index >= count) {
    os::logf("ItemsScroller: no item at index %d", index);
    return;
  }
  // Delegate callbacks may let the scroller go, so it is kept alive until this method returns.
  const auto keepAlive = shared_from_this();
  const auto newItem = items[index];
  // The stored index starts at 0, so the first selection un-selects child 0 if it is selectable.
  // Re-selecting the same index un-selects and then selects it again.
  const auto oldItem = _lastSelectedIndex >= 0 && _lastSelectedIndex < count ? items[_lastSelectedIndex] : nullptr;
  const int32_t oldIndex = _lastSelectedIndex;
  if (auto* selectable = dynamic_cast<ItemsScrollerSelectable*>(oldItem.get())) {
    selectable->setIsSelected(false);
    // The un-select report goes out only when the old item is selectable. Copying the delegate
    // keeps it alive through its own callback.
    if (auto delegate = _delegate) delegate->itemsScrollerDidUnSelectItemIndex(*this, oldIndex);
  }
  if (auto* selectable = dynamic_cast<ItemsScrollerSelectable*>(newItem.get())) selectable->setIsSelected(true);
  _lastSelectedIndex = index;
  if (auto delegate = _delegate) delegate->itemsScrollerDidSelectItemIndex(*this, index);
}

}  // namespace framework::widgets
