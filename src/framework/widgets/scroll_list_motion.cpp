// ScrollList: touches, the per-frame step (fling, timed move, overshoot, spring back) and the delegate's reports.
#include <cmath>
#include <numbers>

#include "engine/sprite.h"
#include "framework/widgets/scroll_list.h"

namespace framework::widgets {

namespace {

constexpr float kFrameRate = 60;        // swipingDelta is in points per sixtieth of a second
constexpr float kLargestFling = 20;     // times r, at release
constexpr float kSmallestFling = 0.1f;  // at release
constexpr float kElasticReach = 200;    // times r: finger distance that pulls the list a whole spring length
constexpr float kTimedMoveSeconds = 0.2f;
// The fling velocity loses 3 x v x dt per tick, about 5% a frame at 60 fps.
constexpr float kFlingSlowdown = 3;
constexpr float kOvershootSpeed = 30;
// The spring-back velocity loses about 10% a frame at 60 fps.
constexpr float kSpringSlowdown = 6;
constexpr float kSpringRestSpeed = 0.2f;
// Ticks without a move after which a held finger counts as still.
constexpr int kIdleFingerFrames = 6;

}  // namespace

// Operations are asked only when the delegate changes, so setting the same one again does not ask
// afresh. A null delegate turns every report off.
void ScrollList::setDelegate(const std::shared_ptr<ScrollListDelegate>& delegate) {
  if (delegate_ == delegate) return;
  delegate_ = delegate;
  delegateRespondsTo_ = delegate ? delegate->implementedOperations() : ScrollListDelegate::Operations{};
}

// --- Touches ---

bool ScrollList::touchBegan(engine::Point point) {
  // Records the along-axis coordinate and the position at touch down. Any fling, timed move or
  // spring stops, and the touch starts as a possible tap.
  startSwipeY_ = vertical_ ? point.y : point.x;
  startPosition_ = point;
  lastSwipeY_ = startSwipeY_;
  startSwipePosition_ = currentPosition_;
  fingerIdleCounter_ = 0;
  clicking_ = 1;
  sliding_ = ScrollListIdle;
  fingerIdleCounterEnabled_ = true;
  return true;
}

void ScrollList::touchMoved(engine::Point point) {
  const auto keepAlive = shared_from_this();  // the delegate may let the list go
  float s;
  if (vertical_) {
    // In both branches swipingDelta is the movement since the last event, signed positive towards
    // later items. s is the total travel since touch down, subtracted from the starting position
    // below.
    swipingDelta_ = point.y - lastSwipeY_;
    s = startSwipeY_ - point.y;
    lastSwipeY_ = point.y;
  } else {
    swipingDelta_ = lastSwipeY_ - point.x;
    s = point.x - startSwipeY_;
    lastSwipeY_ = point.x;
  }
  ++deltaDataCount_;

  const float tapRadius = scrollLengthToDisableClick_;
  // Leaving the tap radius (10 r) ends the tap for this touch. The check runs once, as clicking_
  // stays 0 until the next touchBegan.
  if (clicking_ == 1 && framework::menu::pointDistanceSquared(point, startPosition_) > tapRadius * tapRadius) {
    clicking_ = 0;
    const float crossDistance = vertical_ ? std::abs(point.x - startPosition_.x) : std::abs(point.y - startPosition_.y);
    const auto dragDelegate = delegateRespondsTo_.itemDragged ? delegate_ : nullptr;
    // Sideways means along-axis travel under twice the cross travel: s = 12 with cross travel 8
    // qualifies. This needs a delegate that takes dragged items.
    if (!items_.empty() && std::abs(s) < 2 * crossDistance && dragDelegate) {
      // Sideways out of the list: the item under the touch's start leaves with the finger; no scroll this time.
      const int count = static_cast<int>(items_.size());
      std::shared_ptr<ScrollItem> entry;
      // The tap area holding the current point chooses the entry, each index checked against the
      // entry count. If no area is hit, nothing is sent.
      if (framework::menu::touchAreaContainsPoint(buttonArea_, point) && currentItem_ < count) {
        entry = items_[currentItem_];
      } else if (framework::menu::touchAreaContainsPoint(prevButtonArea_, point) && currentItem_ + 1 < count) {
        entry = items_[currentItem_ + 1];
      } else if (framework::menu::touchAreaContainsPoint(nextButtonArea_, point) && currentItem_ >= 1 &&
                 currentItem_ <= count) {
        entry = items_[currentItem_ - 1];
      }
      if (entry) dragDelegate->itemDragged(entry->item);
      // Returns without scrolling; with clicking_ now 0, later moves scroll normally.
      return;
    }
  }

  fingerIdleCounter_ = 0;
  // The list follows the finger one to one from where it stood at touch down.
  currentPosition_ = startSwipePosition_ - s;
  // Past an end the list gives less and less: up to one spring length over kElasticReach r of finger travel.
  const double reach = kElasticReach * ipadRatio_;
  if (currentPosition_ < scrollMinPosition_) {
    // Example with r = 1, spring 30 and min 30: a raw -70 is 100 past the end, so t = 0.5 and
    // sin(pi/4) x 30 is about 21, leaving the list near 9. Beyond 200 points past, it stays at 0.
    const double t = std::abs(currentPosition_ - scrollMinPosition_) / reach;
    currentPosition_ =
        static_cast<float>(scrollMinPosition_ - std::sin(std::min(t, 1.0) * std::numbers::pi / 2) * springLength_);
  }
  if (currentPosition_ > scrollMaxPosition_) {
    const double t = std::abs(currentPosition_ - scrollMaxPosition_) / reach;
    currentPosition_ =
        static_cast<float>(scrollMaxPosition_ + std::sin(std::min(t, 1.0) * std::numbers::pi / 2) * springLength_);
  }
  drawCurrentPosition();
}

void ScrollList::touchEnded(engine::Point point) {
  const auto keepAlive = shared_from_this();
  fingerIdleCounterEnabled_ = false;
  if (deltaDataCount_ <= 1) swipingDelta_ = 0;  // a single move event makes no fling

  // A tap that stayed on the middle area brings the middle item exactly to rest, then tells the
  // delegate.
  if (clickable_ && clicking_ == 1 && framework::menu::touchAreaContainsPoint(buttonArea_, point)) {
    swipingDelta_ = 0;
    goToItem(currentItem_);
    if (auto delegate = delegate_; delegate && delegateRespondsTo_.middleButtonPressed) {
      delegate->middleButtonPressed(*this);
    }
    return;
  }
  if (clicking_ == 1) {
    // A neighbour drawn at full size is pressed where it stands; a smaller one is brought to the middle.
    const bool neighboursAtFullSize = scalingDistance_ > distanceBetweenObjects_;
    if (framework::menu::touchAreaContainsPoint(prevButtonArea_, point)) {
      // At the last entry the prev area falls back to goToItem, which bounds the index to that
      // entry.
      if (neighboursAtFullSize && currentItem_ < static_cast<int>(items_.size()) - 1) {
        pressNeighbour(currentItem_ + 1);
      } else {
        swipingDelta_ = 0;
        goToItem(currentItem_ + 1);
      }
      return;
    }
    if (framework::menu::touchAreaContainsPoint(nextButtonArea_, point)) {
      if (neighboursAtFullSize && currentItem_ >= 1) {
        pressNeighbour(currentItem_ - 1);
      } else {
        swipingDelta_ = 0;
        goToItem(std::max(currentItem_ - 1, 0));
      }
      return;
    }
  }

  // Example with r = 1: a release at 35 per sixtieth is capped to 20.
  if (std::abs(swipingDelta_) > kSmallestFling) {
    sliding_ = ScrollListFling;
    const float largest = kLargestFling * ipadRatio_;
    swipingDelta_ = std::max(std::min(swipingDelta_, largest), -largest);
  } else if (snapToClosestItem_) {
    // A slow release settles on the item nearest the middle.
    goToItem(currentItem_);
  }
  // Outside the resting limits the overshoot step replaces whatever was chosen above, a timed move
  // included.
  if (currentPosition_ > scrollMaxPosition_ || currentPosition_ < scrollMinPosition_) sliding_ = ScrollListOvershoot;
}

// currentItem is restored after the call, so only the delegate sees the neighbour's index.
void ScrollList::pressNeighbour(int index) {
  auto delegate = delegate_;
  if (!delegate || !delegateRespondsTo_.middleButtonPressed) return;
  const int middle = currentItem_;
  currentItem_ = index;
  delegate->middleButtonPressed(*this);
  currentItem_ = middle;
}

void ScrollList::goToItem(int index) {
  // Bounded above by the last entry and below by 0; an empty list targets springLength. Example:
  // from 100 to item 2 at spacing 70 and spring 30, the target is 170 and the length 70.
  const int t = std::min(index, static_cast<int>(items_.size()) - 1);
  cameraMovementPosition_ = distanceBetweenObjects_ * static_cast<float>(std::max(t, 0)) + springLength_;
  cameraMoveTime_ = kTimedMoveSeconds;
  cameraMoveTimePosition_ = 0;
  cameraStartingPosition_ = currentPosition_;
  cameraMovementLength_ = cameraMovementPosition_ - currentPosition_;
  swipingDelta_ = 0;
  sliding_ = ScrollListMoving;
}

// --- The per-frame step ---

int ScrollList::indexForPosition() const {
  // A zero, negative or NaN spacing maps every position to 0 instead of dividing by it.
  if (!(distanceBetweenObjects_ > 0)) return 0;
  // Rounds to the nearest slot. With spring 30 and spacing 70, position 130 gives 100 / 70 + 0.5 =
  // 1.93, index 1, and 140 gives 2.07, index 2. Positions before p(0) give 0.
  const double index = std::trunc(std::floor(currentPosition_ - springLength_) / distanceBetweenObjects_ + 0.5);
  // Pulled past the last item the position can round to one beyond it; the index stays on the entries.
  if (!(index > 0)) return 0;
  return index >= lastIndex() ? lastIndex() : static_cast<int>(index);
}

void ScrollList::tick(float dt) {
  const auto keepAlive = shared_from_this();
  // currentItem reads the position left by the previous tick's step, before this tick moves the
  // list.
  currentItem_ = indexForPosition();
  switch (sliding_) {
    case ScrollListFling:
      stepFling(dt);
      break;
    case ScrollListMoving:
      stepTimedMove(dt);
      break;
    case ScrollListOvershoot:
      stepOvershoot(dt);
      break;
    case ScrollListSpringBack:
      stepSpringBack(dt);
      break;
    default:
      break;
  }
  // Counts ticks while a finger is down; each touchMoved resets the count.
  if (fingerIdleCounterEnabled_) {
    fingerIdleCounter_ += 1;
    if (fingerIdleCounter_ == kIdleFingerFrames) {
      // A finger held still before lifting makes no fling.
      swipingDelta_ = 0;
      deltaDataCount_ = 0;
    }
  }
  // Reports any change of currentItem since the last tick.
  reportSelection();
}

void ScrollList::stepFling(float dt) {
  // A fling that has crossed a limit hands over to the overshoot step without moving this tick.
  if (currentPosition_ < scrollMinPosition_ || currentPosition_ > scrollMaxPosition_) {
    sliding_ = ScrollListOvershoot;
    return;
  }
  // 60 x v x dt means one frame at 60 fps moves v points.
  currentPosition_ += kFrameRate * swipingDelta_ * dt;
  drawCurrentPosition();
  swipingDelta_ -= kFlingSlowdown * swipingDelta_ * dt;
  // Below r x snapSpeed the fling becomes a timed move to the nearest item.
  if (snapToClosestItem_ && std::abs(swipingDelta_) < ipadRatio_ * snapSpeed_) goToItem(currentItem_);
}

void ScrollList::stepTimedMove(float dt) {
  cameraMoveTimePosition_ += dt;
  // The state becomes MoveEnded, yet this tick's eased position is still applied.
  if (cameraMoveTimePosition_ >= cameraMoveTime_) sliding_ = ScrollListMoveEnded;
  // The elapsed time is not held at the duration, so the last step may stop just short of the target.
  const double eased = (1 - std::cos(std::numbers::pi * cameraMoveTimePosition_ / cameraMoveTime_)) / 2;
  // Example: with T 0.2, start 30 and length 140, at 0.1 s eased is 0.5 and the list stands at
  // 100.
  currentPosition_ = static_cast<float>(cameraStartingPosition_ + eased * cameraMovementLength_);
  drawCurrentPosition();
}

// This inverts stepSpringBack's placement, so that step's first position equals the current one.
// Example with r = 1 and spring 30: 15 past the end gives 10, and a whole spring length past gives
// 20, the largest fling.
float ScrollList::springVelocity(float excess) const { return ipadRatio_ * kLargestFling * excess / springLength_; }

void ScrollList::stepOvershoot(float dt) {
  // k is the offset past an end that a spring-back at the current velocity would show.
  const float k = swipingDelta_ / (kLargestFling * ipadRatio_) * springLength_;
  // When the velocity points back towards the range (negative past max, positive before min) and
  // the position is still beyond end + k, the list coasts. The velocity decays as in a fling and
  // the position moves by kOvershootSpeed x v x dt.
  if ((currentPosition_ - scrollMaxPosition_ > k && swipingDelta_ < 0) ||
      (currentPosition_ - scrollMinPosition_ < k && swipingDelta_ > 0)) {
    swipingDelta_ -= kFlingSlowdown * swipingDelta_ * dt;
    currentPosition_ += kOvershootSpeed * swipingDelta_ * dt;
  } else if (!(springLength_ > 0) && (currentPosition_ > scrollMaxPosition_ || currentPosition_ < scrollMinPosition_)) {
    // Without a spring (a padded list) there is nothing to spring along: rest at the end at once.
    currentPosition_ = std::max(std::min(currentPosition_, scrollMaxPosition_), scrollMinPosition_);
    swipingDelta_ = 0;
    sliding_ = ScrollListIdle;
  } else if (currentPosition_ > scrollMaxPosition_) {
    // A list still past an end springs back from where it stands, with a velocity set by its
    // distance past the end.
    swipingDelta_ = springVelocity(currentPosition_ - scrollMaxPosition_);
    sliding_ = ScrollListSpringBack;
  } else if (currentPosition_ < scrollMinPosition_) {
    swipingDelta_ = springVelocity(currentPosition_ - scrollMinPosition_);
    sliding_ = ScrollListSpringBack;
  } else {
    sliding_ = ScrollListFling;  // back inside: fling on
  }
  drawCurrentPosition();
}

void ScrollList::stepSpringBack(float dt) {
  // The sign of the velocity tells which end the spring hangs from: positive means past max.
  const float end = swipingDelta_ > 0 ? scrollMaxPosition_ : scrollMinPosition_;
  // The position is derived from the velocity, not added up, so as v decays the list closes in on
  // the end.
  currentPosition_ = end + swipingDelta_ / (kLargestFling * ipadRatio_) * springLength_;
  // Example with r = 1 and spring 30: 15 past gives v 10, which shrinks about 10% a frame. Near v
  // 0.2 (0.3 points past), after about 38 frames, the list comes to rest at the end.
  if ((currentPosition_ > scrollMaxPosition_ && swipingDelta_ > kSpringRestSpeed) ||
      (currentPosition_ < scrollMinPosition_ && swipingDelta_ < -kSpringRestSpeed)) {
    swipingDelta_ -= kSpringSlowdown * swipingDelta_ * dt;
  } else {
    currentPosition_ = end;
    swipingDelta_ = 0;
    sliding_ = ScrollListIdle;
  }
  drawCurrentPosition();
}

void ScrollList::reportSelection() {
  // previousItem is updated whether or not anyone is told, so a change seen without an
  // itemSelected delegate is not reported later.
  if (currentItem_ != previousItem_ && delegateRespondsTo_.itemSelected) {
    if (auto delegate = delegate_) {
      ScrollListSelection selection;
      // An index past the entries, or a null entry, reports monostate. A sprite node reports its
      // index plus numberOffset; any other node, or a null one, is passed as the node pointer.
      if (currentItem_ < static_cast<int>(items_.size()) && items_[currentItem_]) {
        const auto& node = items_[currentItem_]->item;
        if (dynamic_cast<const engine::Sprite*>(node.get())) {
          selection = currentItem_ + numberOffset_;
        } else {
          selection = node;
        }
      }
      delegate->itemSelected(selection);
    }
  }
  previousItem_ = currentItem_;
}

}  // namespace framework::widgets
