#pragma once
// A scrolling strip of nodes: a layer that lays its items out in one row or one column, shows only what falls
// inside a window rectangle on the screen (scissor clipping), follows the finger along its axis, glides on after
// a moved release (the velocity decays by 5% a frame), springs back in 0.3 s when the glide passes an end, and
// reports tapped items to its delegate. Items are any nodes with a content size, laid out by the size of the
// first (a row of equal items); an item that implements ItemsScrollerSelectable is told when it is selected.
//
// It takes touches ahead of every other handler (the lowest priority there is) and swallows those beginning in
// its window unless told not to; without swallowing it takes every touch. Points are screen points, origin at the
// bottom left.
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/layer.h"

namespace framework::widgets {

class ItemsScroller;

// Reports of the scroller; each is optional.
class ItemsScrollerDelegate {
 public:
  virtual ~ItemsScrollerDelegate() = default;
  virtual void itemsScrollerDidSelectItemIndex(ItemsScroller&, int32_t) {}
  virtual void itemsScrollerDidUnSelectItemIndex(ItemsScroller&, int32_t) {}
};

// An item that shows whether it is selected.
class ItemsScrollerSelectable {
 public:
  virtual ~ItemsScrollerSelectable() = default;
  virtual void setIsSelected(bool selected) = 0;
};

class ItemsScroller : public engine::Layer {
 public:
  enum Orientation : int32_t { Vertical = 0, Horizontal = 1 };
  static constexpr int kTouchPriority = INT_MIN;
  // Seconds from any fixed start; the velocity of a move is measured with it.
  using Clock = std::function<double()>;

  static std::shared_ptr<ItemsScroller> itemsScrollerWithItems(const std::vector<std::shared_ptr<engine::Node>>& items,
                                                               int32_t orientation, engine::Rect rect);
  ItemsScroller(const std::vector<std::shared_ptr<engine::Node>>& items, int32_t orientation, engine::Rect rect);

  // Lays the nodes out from the window's start (the left edge, or the top) and adopts those without a parent.
  void updateItems(const std::vector<std::shared_ptr<engine::Node>>& items);
  // The per-frame step (scheduled as the layer's update).
  void moveTick(float dt);
  void update(float dt) override { moveTick(dt); }
  // Selects the child at the index: the one selected before hears NO, the new one YES, and the delegate is told.
  // An index that names no child is logged and changes nothing.
  void setSelectedItemIndex(int32_t index);
  int32_t selectedItemIndex() const { return _lastSelectedIndex; }

  // Held strongly until the scroller is cleaned up (removed from its parent with cleanup), which frees a delegate
  // that holds the scroller in turn.
  void setDelegate(const std::shared_ptr<ItemsScrollerDelegate>& delegate) { _delegate = delegate; }
  const std::shared_ptr<ItemsScrollerDelegate>& delegate() const { return _delegate; }
  int32_t orientation() const { return _orientation; }
  void setOrientation(int32_t orientation) { _orientation = orientation; }
  bool isSwallowTouches() const { return _isSwallowTouches; }
  void setIsSwallowTouches(bool swallow);
  void setClock(Clock clock) { clock_ = std::move(clock); }

  engine::Rect rect() const { return _rect; }
  engine::Point offset() const { return _offset; }
  engine::Point velocity() const { return _velPos; }
  bool isDragging() const { return _isDragging; }
  bool isGliding() const { return _isAnimationEnabled; }

  void onEnter() override;
  void onExit() override;
  void cleanup() override;
  bool touchBegan(const engine::Touch& touch) override;
  void touchMoved(const engine::Touch& touch) override;
  void touchEnded(const engine::Touch& touch) override;
  // A cancelled touch ends like a release that is no tap, so a list dragged past an end springs back.
  void touchCancelled(const engine::Touch& touch) override;
  void visit(engine::Renderer& renderer) override;

 private:
  bool horizontal() const { return _orientation == Horizontal; }
  // The child under a tap, or -1.
  int32_t itemIndexAt(engine::Point point) const;
  void release();

  engine::Rect _rect;
  int32_t _orientation;
  bool _isSwallowTouches = true;
  std::shared_ptr<ItemsScrollerDelegate> _delegate;
  engine::Size _itemSize;
  engine::Point _offset;
  engine::Point _startSwipe;
  engine::Point _lastPos;
  engine::Point _velPos;
  float velMul = 0;
  engine::Point _clickedPoint;
  engine::Point _distMov;
  engine::Point _prevMovPos;
  double _startTime = 0, _endTime = 0, _timeDiff = 0;
  bool _isDragging = false;
  bool _isFingerMoved = false;
  bool _isAnimationEnabled = false;
  bool _activatedEvent = false;
  int32_t _lastSelectedIndex = 0;
  Clock clock_;
};

}  // namespace framework::widgets
