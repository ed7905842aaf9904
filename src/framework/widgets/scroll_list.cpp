// ScrollList: creation, properties, placing and the layout pass. The motion is in scroll_list_motion.cpp.
#include "framework/widgets/scroll_list.h"

#include <cmath>
#include <cstdio>

#include "engine/sprite.h"
#include "nodes/skeleton_animation_node.h"
#include "nodes/stroked_label.h"
#include "os/localized_strings.h"

namespace framework::widgets {

namespace {

// The list lays out sprite and animated skeleton nodes (and their subclasses) only.
bool isListNode(const engine::Node* node) {
  // dynamic_cast of a null pointer yields null, so an entry with no node fails too. Subclasses of
  // either type pass.
  return dynamic_cast<const engine::Sprite*>(node) || dynamic_cast<const nodes::SkeletonAnimationNode*>(node);
}

std::string decimal(int value) {
  // 16 chars hold any 32-bit int with its sign and terminator.
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  return text;
}

// Shows or hides the owner-given container around the label, not the label itself. A null or
// unparented label is left as it is.
void showContainer(const std::shared_ptr<nodes::StrokedLabel>& label, bool show) {
  if (!label || !label->parent()) return;
  label->parent()->setVisible(show);
}

}  // namespace

// The tag type keeps construction inside the factories, so every list lives in a shared_ptr and
// shared_from_this works in the touch and tick handlers.
std::shared_ptr<ScrollList> ScrollList::init(const device::GuiManager& device) {
  return std::make_shared<ScrollList>(MadeByFactory{}, device);
}

// Members initialise in declaration order: ipadRatio_ comes first and distanceObjectVisible_
// precedes scalingDistance_, so both may be read here. With r = 1 the list starts at 30, which is
// p(0) for the 30-point spring, so the first slot starts in the middle.
ScrollList::ScrollList(MadeByFactory, const device::GuiManager& device)
    : ipadRatio_(device.ipad() ? 2.0f : 1.0f),
      parent_(engine::Sprite::create()),
      currentPosition_(30 * ipadRatio_),
      distanceBetweenObjects_(70 * ipadRatio_),
      distanceObjectVisible_(100 * ipadRatio_),
      scalingDistance_(distanceObjectVisible_ * 0.5f),
      maxScalingDistance_(100 * ipadRatio_),
      scrollLengthToDisableClick_(10 * ipadRatio_),
      springLength_(30 * ipadRatio_) {}

// objectDistance is used as given, not times r. The spacing is set before the items, so its
// fullScrollingLenght comes from the old empty vector and is recomputed below. The count labels
// get no container here.
std::shared_ptr<ScrollList> ScrollList::initWithArray(std::vector<std::shared_ptr<ScrollItem>> items, bool vertical,
                                                      bool clickable, float objectDistance,
                                                      const device::GuiManager& device) {
  auto list = init(device);
  const float r = list->ipadRatio_;
  list->leftItems_ = nodes::StrokedLabel::create("", list->font_, 12 * r);
  list->rightItems_ = nodes::StrokedLabel::create("", list->font_, 12 * r);
  list->vertical_ = vertical;
  list->setDistanceBetweenObjects(objectDistance);
  list->clickable_ = clickable;
  if (!items.empty()) {
    list->items_ = std::move(items);
    // Example: 5 entries 70 apart give 280, so with r = 1 the list rests between 30 and 310.
    list->fullScrollingLenght_ = static_cast<float>(list->items_.size() - 1) * objectDistance;
    list->scrollMinPosition_ = list->springLength_;
    list->scrollMaxPosition_ = list->springLength_ + list->fullScrollingLenght_;
    // Lays out from the constructor's position, p(0).
    list->drawCurrentPosition();
  } else {
    // The "none" label sits at the container's origin. Min and max both equal the spring length,
    // so the list rests only there.
    list->makeEmptyLabel();
    list->fullScrollingLenght_ = 0;
    list->scrollMinPosition_ = list->springLength_;
    list->scrollMaxPosition_ = list->springLength_;
  }
  return list;
}

std::shared_ptr<ScrollList> ScrollList::initWithArray(std::vector<std::shared_ptr<ScrollItem>> items,
                                                      const device::GuiManager& device) {
  return initWithArray(std::move(items), false, true, 70, device);
}

// Calls this class's finish directly; a list already finished skips it.
ScrollList::~ScrollList() {
  if (!finished_) ScrollList::finish();
}

// Tagged so layOutEmptyLabel can find it again; 12 r text with a 2 r outline.
void ScrollList::makeEmptyLabel() {
  const float r = ipadRatio_;
  auto label = nodes::StrokedLabel::labelWithString(os::localizedString("none"), font_, static_cast<int>(12 * r),
                                                    static_cast<int>(2 * r), engine::Color3B::black());
  label->setPosition(0, 0);
  parent_->addChild(label, 1, kEmptyLabelTag);
}

void ScrollList::finish() {
  if (parent_) parent_->removeAllChildren(true);
  // Dropping the delegate and clearing its operations breaks an owner-delegate cycle and stops
  // every later call out. A null parent_ turns setPosition and the layout pass into no-ops.
  parent_ = nullptr;
  delegate_ = nullptr;
  delegateRespondsTo_ = {};
  finished_ = true;
}

void ScrollList::setPosition(engine::Point position) {
  if (!parent_) return;
  parent_->setPosition(position);
  // The areas are in absolute coordinates, so they are taken after the container moves. Example
  // with r = 1, d = 70, absolute (200, 100): buttonArea spans (170, 70) to (230, 130).
  // Horizontally nextButtonArea starts at (100, 70), over the earlier item on the left, and
  // prevButtonArea at (240, 70). Vertically prev lies below and next above.
  const engine::Point a = framework::menu::absolutePositionOfNode(parent_.get());
  const float half = 30 * ipadRatio_, side = 60 * ipadRatio_, d = distanceBetweenObjects_;
  const engine::Size square{side, side};
  buttonArea_ = {{a.x - half, a.y - half}, square};
  if (vertical_) {
    prevButtonArea_ = {{a.x - half, a.y - half - d}, square};
    nextButtonArea_ = {{a.x - half, a.y - half + d}, square};
  } else {
    nextButtonArea_ = {{a.x - half - d, a.y - half}, square};
    prevButtonArea_ = {{a.x - half + d, a.y - half}, square};
  }
}

void ScrollList::setDistanceBetweenObjects(float distance) {
  distanceBetweenObjects_ = distance;
  // lastIndex counts items_, not itemCount. The resting limits are left as they were.
  fullScrollingLenght_ = distance * static_cast<float>(lastIndex());
}

void ScrollList::setSpringLength(float length) {
  springLength_ = length;
  // Example: spring 30, full length 280 and padding 10 give limits 40 and 300.
  scrollMinPosition_ = springLength_ + scrollPadding_;
  scrollMaxPosition_ = springLength_ + fullScrollingLenght_ - scrollPadding_;
}

void ScrollList::setScrollPadding(float padding) {
  scrollPadding_ = padding;
  scrollMinPosition_ = springLength_ + scrollPadding_;
  scrollMaxPosition_ = springLength_ + fullScrollingLenght_ - scrollPadding_;
}

void ScrollList::setIndex(int index) {
  // Bounded to 0 to size - 1; an empty list gives 0.
  const int t = std::max(std::min(index, static_cast<int>(items_.size()) - 1), 0);
  currentItem_ = t;
  // With previousItem equal to currentItem, the next tick reports no selection.
  previousItem_ = t;
  currentPosition_ = static_cast<float>(t) * distanceBetweenObjects_ + springLength_;
  drawCurrentPosition();
}

// --- The layout pass ---

void ScrollList::drawCurrentPosition() {
  // After finish the list has no container and shows nothing.
  if (!parent_) return;
  // Bounds the position to one spring length beyond each end's resting p, that is from 0 to full +
  // 2 x spring.
  currentPosition_ = std::max(std::min(currentPosition_, fullScrollingLenght_ + 2 * springLength_), 0.0f);
  itemsOnLeft_ = 0;
  itemsOnRight_ = 0;
  int slot = 0;
  for (const auto& entry : items_) {
    // Entries without a list node take no slot, so slot k can differ from the entry's index in
    // items_.
    if (!entry || !isListNode(entry->item.get())) continue;
    const int k = slot++;
    const float p = static_cast<float>(k) * distanceBetweenObjects_ + springLength_;
    engine::Node& node = *entry->item;
    // Within distanceObjectVisible of the middle, both ends inclusive; others leave the container.
    if (currentPosition_ - distanceObjectVisible_ <= p && p <= currentPosition_ + distanceObjectVisible_) {
      showEntry(*entry, p);
    } else if (node.parent() == parent_.get()) {
      // Off screen; its children (the badges) stay on it for its return.
      parent_->removeChild(&node, false);
    }
    // The slot matching currentItem is counted on neither side. A slot at or before the position
    // counts in itemsOnRight.
    if (k != currentItem_) {
      if (p <= currentPosition_) {
        ++itemsOnRight_;
      } else {
        ++itemsOnLeft_;
      }
    }
  }
  // With no slot laid out, the "none" label follows the position instead.
  if (slot == 0) layOutEmptyLabel();
  if (showOutsideItemCounts_) updateCountLabels();
}

void ScrollList::showEntry(ScrollItem& entry, float p) {
  engine::Node& node = *entry.item;
  // A node that another parent holds (the owner took a dragged item) is left alone.
  if (node.parent() && node.parent() != parent_.get()) return;
  // Weight falls linearly from 1 at scalingDistance to 0 at maxScalingDistance, which must exceed
  // it. Example with the defaults at r = 1 (50 and 100) and |d| = 70: f = 0.4 and weight 0.6,
  // giving opacity 204, scale 0.8 times the factors and z 300. At |d| of 100 or more, weight 0
  // gives opacity 127, half scale and z 0, under the middle item's 1000.
  const float d = currentPosition_ - p;
  float weight = 1;
  uint8_t opacity = 255;
  float scale = contentScaleFactor_ * entry.scale;
  int z = 1000;
  if (std::abs(d) > scalingDistance_) {
    const float f = (std::abs(d) - scalingDistance_) / (maxScalingDistance_ - scalingDistance_);
    weight = std::max(0.0f, 1 - f);
    const float o = std::max(0.0f, 255 * minObjectOpacity_ + weight * (255 - 255 * minObjectOpacity_));
    // Capped before the cast so an opacity above 255 cannot wrap the byte.
    opacity = o >= 255 ? 255 : static_cast<uint8_t>(o);
    scale = minObjectScale_ * (1 + weight) * contentScaleFactor_ * entry.scale;
    z = static_cast<int>(500 * weight);
  }
  node.setOpacity(opacity);
  node.setScale(scale);
  // Badges already on the node fade with it.
  for (const auto& child : node.children()) child->setOpacity(opacity);
  // Horizontally later slots stand right of centre; vertically they stand below.
  node.setPosition(vertical_ ? engine::Point{0, currentPosition_ - p} : engine::Point{p - currentPosition_, 0});

  // The node is added on first show or on return from off screen. Badges are drawn only the first
  // time, since removal keeps them on the node.
  if (!node.parent()) {
    parent_->addChild(entry.item, z);
    if (!entry.drawn) {
      drawBadges(entry, weight);
      entry.drawn = true;
    }
  } else if (node.zOrder() != z) {
    // Reordered only when the depth actually changed.
    parent_->reorderChild(&node, z);
  }
}

void ScrollList::drawBadges(ScrollItem& entry, float weight) {
  engine::Node& node = *entry.item;
  // Badge opacity runs from 100 at weight 0 to 255 at weight 1.
  const auto opacity = static_cast<uint8_t>(static_cast<int>(155 * weight + 100));
  // Offsets are from the centre of the node's content; a node drawn at scale 0 has its content size as its box.
  const float nodeScale = node.scale();
  // Dividing the bounding box by the scale gives the unscaled size, so placement does not depend
  // on the entry's current scale.
  const engine::Size box = nodeScale != 0 ? node.boundingBox().size / nodeScale : node.contentSize();
  for (const auto& badge : entry.badges) {
    if (!badge) continue;
    auto badgeNode = badge->makeNode(font_, ipadRatio_);
    if (!badgeNode) continue;
    // Half the box puts offset (0, 0) at the content's centre; the offsets scale with r.
    badgeNode->setPosition(box.width * 0.5f + badge->x * ipadRatio_, box.height * 0.5f + badge->y * ipadRatio_);
    badgeNode->setOpacity(opacity);
    node.addChild(badgeNode, 100, kBadgeTag);
  }
}

void ScrollList::layOutEmptyLabel() {
  const auto label = parent_->getChildByTag(kEmptyLabelTag);
  if (!label) return;
  // a is where slot 0 would stand relative to the middle, so the label scrolls like a first item.
  const float a = springLength_ - currentPosition_;
  label->setPosition(vertical_ ? engine::Point{0, -a} : engine::Point{a, 0});
  const float h = distanceObjectVisible_ * 0.5f;
  if (std::abs(a) > h) {
    // Fades to 100 and shrinks to half at the visibility distance, and holds there further out.
    const float t = std::min((std::abs(a) - h) / h, 1.0f);
    // Example with r = 1: h = 50 and |a| = 75 give t = 0.5, opacity 177 and scale 0.75.
    label->setOpacity(static_cast<uint8_t>(static_cast<int>(155 * (1 - t) + 100)));
    label->setScale(0.5f * (1 - t) + 0.5f);
  } else {
    label->setOpacity(255);
    label->setScale(1.0f);
  }
}

void ScrollList::updateCountLabels() {
  // The label named leftItems shows itemsOnRight and the other shows itemsOnLeft. Each container
  // hides when its count is zero.
  if (leftItems_) leftItems_->setString(decimal(itemsOnRight_));
  if (rightItems_) rightItems_->setString(decimal(itemsOnLeft_));
  showContainer(rightItems_, itemsOnLeft_ != 0);
  showContainer(leftItems_, itemsOnRight_ != 0);
}

}  // namespace framework::widgets
