#pragma once
// The carousel: a row or column of item nodes that the player drags along one axis. The item in the middle is
// drawn at full size and opacity; items further away shrink, fade and sink in drawing order, and items beyond a
// visibility distance leave the screen. Two optional labels count the items before and after the middle one,
// and an empty list shows the localized word for "none".
//
// The list is a touch area: its owner routes touches to it (subwindow_with_touch.h) and calls tick(dt) once per
// frame. A touch is a tap (on the middle item or a neighbour), a swipe that flings on and slows down, or, with a
// delegate that takes dragged items, a drag of an item out of the list sideways. Pulled past an end the list
// gives elastically and springs back; a slow list snaps to the nearest item.
//
// Positions: slot k (the k-th entry with a sprite or skeleton node) rests in the middle when currentPosition is
// p(k) = k x distanceBetweenObjects + springLength. Lengths are phone points times the device ratio r (2 on a
// tablet), read when the list is made. The velocity swipingDelta is in points per sixtieth of a second and
// positive towards later items. Main thread only.
#include <algorithm>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "device/gui_manager.h"
#include "engine/geometry.h"
#include "framework/menu/subwindow_with_touch.h"
#include "framework/widgets/scroll_item.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine
namespace nodes {
class StrokedLabel;
}  // namespace nodes

namespace framework::widgets {

class ScrollList;

// What itemSelected reports: nothing (an empty list), the index plus numberOffset for an entry with a sprite
// node, or the node itself for an entry with a skeleton node.
using ScrollListSelection = std::variant<std::monostate, int, std::shared_ptr<engine::Node>>;

class ScrollListDelegate {
 public:
  struct Operations {
    bool itemSelected = false;
    bool middleButtonPressed = false;
    bool itemDragged = false;
  };
  virtual ~ScrollListDelegate() = default;
  // The operations this delegate implements, asked once when it is set; the list calls only those. A list whose
  // delegate takes no dragged items scrolls on every move.
  virtual Operations implementedOperations() const = 0;
  // The item nearest the middle changed (reported by tick).
  virtual void itemSelected(const ScrollListSelection&) {}
  // A tap on the middle item, or on a neighbour drawn at full size (currentItem then reads the neighbour).
  virtual void middleButtonPressed(ScrollList&) {}
  // A touch began on an item and left the list sideways: the item's node.
  virtual void itemDragged(const std::shared_ptr<engine::Node>&) {}
};

enum ScrollListSlidingState {
  ScrollListMoveEnded = -1,  // the timed move has ended
  ScrollListIdle = 0,        // at rest or following the finger
  ScrollListFling = 1,       // sliding on after a swipe, slowing down
  ScrollListMoving = 2,      // the timed, eased move of goToItem
  ScrollListOvershoot = 3,   // past an end with momentum
  ScrollListSpringBack = 4,  // springing back to the end
};

class ScrollList : public framework::menu::SubWindowWithTouch, public std::enable_shared_from_this<ScrollList> {
  // Only the factories can name it: the list keeps itself alive through shared_from_this while it calls out,
  // so it must always be owned by a shared_ptr.
  struct MadeByFactory {
    explicit MadeByFactory() = default;
  };

 public:
  static constexpr int kEmptyLabelTag = 11;
  static constexpr int kBadgeTag = 1001;

  // An empty list with every default and no count labels.
  static std::shared_ptr<ScrollList> init(const device::GuiManager& device = device::GuiManager::instance());
  // The designated initializer: the entries (possibly none), the axis, whether a tap on the middle item counts,
  // and the spacing. Makes the count labels (the owner gives each a container node of its own, which the list
  // shows and hides) and lays the entries out, or shows "none" for an empty list.
  static std::shared_ptr<ScrollList> initWithArray(std::vector<std::shared_ptr<ScrollItem>> items, bool vertical,
                                                   bool clickable, float objectDistance,
                                                   const device::GuiManager& device = device::GuiManager::instance());
  // Horizontal, clickable, 70 points apart on every device.
  static std::shared_ptr<ScrollList> initWithArray(std::vector<std::shared_ptr<ScrollItem>> items,
                                                   const device::GuiManager& device = device::GuiManager::instance());

  ScrollList(MadeByFactory, const device::GuiManager& device);
  // Runs finish when the owner did not.
  ~ScrollList() override;

  // --- Touch area ---
  bool touchBegan(engine::Point point) override;  // always keeps the touch
  void touchMoved(engine::Point point) override;
  void touchEnded(engine::Point point) override;
  void tick(float dt) override;
  // Removes every node from the container and lets the delegate go; the list shows nothing afterwards. An owner
  // that is also the delegate is freed by this, though it holds the list and the list holds it.
  void finish() override;
  bool finished() const { return finished_; }

  // --- Placing and moving ---
  // Moves the container node and places the tap areas (squares of 60 r) on the middle item and one spacing
  // before and after it. The touch area is the owner's to set.
  void setPosition(engine::Point position);
  engine::Rect buttonArea() const { return buttonArea_; }
  engine::Rect nextButtonArea() const { return nextButtonArea_; }  // addresses currentItem - 1
  engine::Rect prevButtonArea() const { return prevButtonArea_; }  // addresses currentItem + 1
  // Puts the entry (bounded to the list) in the middle at once, reporting no selection.
  void setIndex(int index);
  // Starts a 0.2 s eased move that brings the entry (bounded to the list) to the middle.
  void goToItem(int index);
  // The layout pass: places, scales, fades and orders the visible nodes for currentPosition.
  void drawCurrentPosition();

  // --- Delegate (held strongly until finish) ---
  void setDelegate(const std::shared_ptr<ScrollListDelegate>& delegate);
  const std::shared_ptr<ScrollListDelegate>& delegate() const { return delegate_; }

  // --- Properties; setting one does not lay the list out again ---
  const std::vector<std::shared_ptr<ScrollItem>>& items() const { return items_; }
  void setItems(std::vector<std::shared_ptr<ScrollItem>> items) { items_ = std::move(items); }
  // The container of every item node and of the empty-list label; the owner puts it into its scene.
  const std::shared_ptr<engine::Sprite>& parent() const { return parent_; }
  void setParent(std::shared_ptr<engine::Sprite> parent) { parent_ = std::move(parent); }
  bool vertical() const { return vertical_; }
  void setVertical(bool vertical) { vertical_ = vertical; }
  int currentItem() const { return currentItem_; }
  void setCurrentItem(int index) { currentItem_ = index; }
  int itemCount() const { return itemCount_; }
  void setItemCount(int count) { itemCount_ = count; }
  int numberOffset() const { return numberOffset_; }
  void setNumberOffset(int offset) { numberOffset_ = offset; }
  float currentPosition() const { return currentPosition_; }
  void setCurrentPosition(float position) { currentPosition_ = position; }
  float swipingDelta() const { return swipingDelta_; }
  void setSwipingDelta(float delta) { swipingDelta_ = delta; }
  float distanceBetweenObjects() const { return distanceBetweenObjects_; }
  // Also sets fullScrollingLenght; the resting limits stay as they were.
  void setDistanceBetweenObjects(float distance);
  float distanceObjectVisible() const { return distanceObjectVisible_; }
  void setDistanceObjectVisible(float distance) { distanceObjectVisible_ = distance; }
  float scalingDistance() const { return scalingDistance_; }
  void setScalingDistance(float distance) { scalingDistance_ = distance; }
  float maxScalingDistance() const { return maxScalingDistance_; }
  void setMaxScalingDistance(float distance) { maxScalingDistance_ = distance; }
  float minObjectScale() const { return minObjectScale_; }
  void setMinObjectScale(float scale) { minObjectScale_ = scale; }
  float minObjectOpacity() const { return minObjectOpacity_; }
  void setMinObjectOpacity(float opacity) { minObjectOpacity_ = opacity; }
  float contentScaleFactor() const { return contentScaleFactor_; }
  void setContentScaleFactor(float factor) { contentScaleFactor_ = factor; }
  float springLength() const { return springLength_; }
  // Both recompute the resting limits from the spring length, the padding and the full scrolling length.
  void setSpringLength(float length);
  float scrollPadding() const { return scrollPadding_; }
  void setScrollPadding(float padding);
  float scrollMinPosition() const { return scrollMinPosition_; }
  float scrollMaxPosition() const { return scrollMaxPosition_; }
  float fullScrollingLenght() const { return fullScrollingLenght_; }
  // distanceBetweenObjects x (itemCount - 1).
  float scrollLength() const { return distanceBetweenObjects_ * static_cast<float>(itemCount_ - 1); }
  bool clickable() const { return clickable_; }
  void setClickable(bool clickable) { clickable_ = clickable; }
  bool snapToClosestItem() const { return snapToClosestItem_; }
  void setSnapToClosestItem(bool snap) { snapToClosestItem_ = snap; }
  bool badgeRemoval() const { return badgeRemoval_; }
  void setBadgeRemoval(bool removal) { badgeRemoval_ = removal; }
  const std::string& checkedItemName() const { return checkedItemName_; }
  void setCheckedItemName(std::string name) { checkedItemName_ = std::move(name); }
  const std::vector<std::shared_ptr<ScrollItem>>& checkedItems() const { return checkedItems_; }
  void setCheckedItems(std::vector<std::shared_ptr<ScrollItem>> items) { checkedItems_ = std::move(items); }
  const std::string& font() const { return font_; }
  void setFont(std::string font) { font_ = std::move(font); }
  // The count of items before the middle one (leftItems) and after it (rightItems).
  const std::shared_ptr<nodes::StrokedLabel>& leftItems() const { return leftItems_; }
  void setLeftItems(std::shared_ptr<nodes::StrokedLabel> label) { leftItems_ = std::move(label); }
  const std::shared_ptr<nodes::StrokedLabel>& rightItems() const { return rightItems_; }
  void setRightItems(std::shared_ptr<nodes::StrokedLabel> label) { rightItems_ = std::move(label); }
  bool showOutsideItemCounts() const { return showOutsideItemCounts_; }
  void setShowOutsideItemCounts(bool show) { showOutsideItemCounts_ = show; }
  // Items other than the middle one after the current position (itemsOnLeft, shown by rightItems) and at or
  // before it (itemsOnRight, shown by leftItems), as counted by the last layout pass.
  int itemsOnLeft() const { return itemsOnLeft_; }
  int itemsOnRight() const { return itemsOnRight_; }
  void disableButtons() { buttonsEnabled_ = false; }
  void enableButtons() { buttonsEnabled_ = true; }
  bool buttonsEnabled() const { return buttonsEnabled_; }
  float ipadRatio() const { return ipadRatio_; }
  ScrollListSlidingState sliding() const { return static_cast<ScrollListSlidingState>(sliding_); }

 private:
  // Layout of one visible entry at slot position p; returns its weight w (1 inside the scaling distance).
  void showEntry(ScrollItem& entry, float p);
  void drawBadges(ScrollItem& entry, float weight);
  void layOutEmptyLabel();
  void updateCountLabels();
  void makeEmptyLabel();

  int lastIndex() const { return std::max(0, static_cast<int>(items_.size()) - 1); }
  int indexForPosition() const;
  float springVelocity(float excess) const;
  // Presses a neighbour drawn at full size: currentItem reads it while the delegate hears of the press.
  void pressNeighbour(int index);
  void stepFling(float dt);
  void stepTimedMove(float dt);
  void stepOvershoot(float dt);
  void stepSpringBack(float dt);
  void reportSelection();

  const float ipadRatio_;

  ScrollListDelegate::Operations delegateRespondsTo_;
  std::shared_ptr<ScrollListDelegate> delegate_;
  std::vector<std::shared_ptr<ScrollItem>> items_;
  std::shared_ptr<engine::Sprite> parent_;
  engine::Rect buttonArea_, nextButtonArea_, prevButtonArea_;
  bool vertical_ = false;
  int currentItem_ = 0;
  int previousItem_ = -1;
  int itemCount_ = 0;
  int numberOffset_ = 0;
  float currentPosition_;
  float swipingDelta_ = 0;
  float distanceBetweenObjects_;
  float distanceObjectVisible_;
  float scalingDistance_;
  float maxScalingDistance_;
  float minObjectScale_ = 0.5f;
  float minObjectOpacity_ = 0.5f;
  float fullScrollingLenght_ = 0;

  // Motion.
  int sliding_ = ScrollListIdle;
  float startSwipeY_ = 0;
  engine::Point startPosition_;
  float startSwipePosition_ = 0;
  float fingerIdleCounter_ = 0;
  bool fingerIdleCounterEnabled_ = false;
  int deltaDataCount_ = 0;
  float lastSwipeY_ = 0;
  int clicking_ = 0;
  bool clickable_ = true;
  float scrollLengthToDisableClick_;
  float cameraMovementPosition_ = 0;
  float cameraStartingPosition_ = 0;
  float cameraMovementLength_ = 0;
  float cameraMoveTimePosition_ = 0;
  float cameraMoveTime_ = 0;

  float springLength_;
  float contentScaleFactor_ = 1.0f;
  float scrollMinPosition_ = 0;
  float scrollMaxPosition_ = 0;
  float scrollPadding_ = 0;
  bool snapToClosestItem_ = true;
  float snapSpeed_ = 1.0f;
  std::string checkedItemName_;
  std::vector<std::shared_ptr<ScrollItem>> checkedItems_;
  int itemsOnLeft_ = 0;
  int itemsOnRight_ = 0;
  bool showOutsideItemCounts_ = true;
  std::shared_ptr<nodes::StrokedLabel> leftItems_;
  std::shared_ptr<nodes::StrokedLabel> rightItems_;
  bool badgeRemoval_ = false;
  bool finished_ = false;
  bool buttonsEnabled_ = true;
  std::string font_ = "Arial";
};

}  // namespace framework::widgets
