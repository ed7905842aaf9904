// The carousel's layout pass: sizes, fading and drawing order by distance from the middle, badges, counts, the
// empty list, and the resting positions, on a phone and on a tablet.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/node.h"
#include "framework/widgets/scroll_list.h"
#include "nodes/stroked_label.h"
#include "os/localized_strings.h"
#include "scroll_list_fixture.h"

namespace {

using namespace scroll_list_testing;

// What one shown item should look like after layout: its slot, position, opacity from 0 to 255,
// scale and drawing order.
struct Shown {
  int index;
  engine::Point position;
  uint8_t opacity;
  float scale;
  int z;
};

struct LayoutCase {
  const char* name;
  const device::GuiManager* device;
  bool designated;  // the designated initializer with 70 r spacing, else initWithArray: (70 on every device)
  std::vector<Shown> shown;
  // Indices of entries that are too far from the middle to be added to the container at all.
  std::vector<int> hidden;
};

TEST(ScrollListLayoutTest, ItemsShrinkFadeAndSinkWithDistanceOnEachDevice) {
  // At one spacing from the middle, an item is drawn at opacity 204 (0.8 of 255), scale 0.8 and z
  // 300. The middle item gets 1000. Two or more spacings away, items are not shown.
  const LayoutCase cases[] = {
      {"phone", &phone(), true, {{0, {0, 0}, 255, 1.0f, 1000}, {1, {70, 0}, 204, 0.8f, 300}}, {2, 3, 4}},
      {"tablet", &tablet(), true, {{0, {0, 0}, 255, 1.0f, 1000}, {1, {140, 0}, 204, 0.8f, 300}}, {2, 3, 4}},
      // initWithArray: keeps 70 points on a tablet, where the distances that fade items are doubled.
      {"tablet, 70 apart",
       &tablet(),
       false,
       {{0, {0, 0}, 255, 1.0f, 1000}, {1, {70, 0}, 255, 1.0f, 1000}, {2, {140, 0}, 204, 0.8f, 300}},
       {3, 4}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto entries = spriteEntries(5);
    // The ratio is 1 on the phone and 2 on the tablet, as the expected 70 and 140 positions show.
    const float r = c.device->ipadRatio();
    auto list = c.designated ? framework::widgets::ScrollList::initWithArray(entries, false, true, 70 * r, *c.device)
                             : framework::widgets::ScrollList::initWithArray(entries, *c.device);
    // The list starts at 30 r, equal to the spring length and the minimum position, so item 0
    // rests in the middle.
    EXPECT_FLOAT_EQ(list->currentPosition(), 30 * r);
    EXPECT_FLOAT_EQ(list->springLength(), 30 * r);
    EXPECT_FLOAT_EQ(list->scrollMinPosition(), 30 * r);
    // Five entries give four spacings past the minimum; on the phone that is 30 + 280 = 310.
    EXPECT_FLOAT_EQ(list->scrollMaxPosition(), 30 * r + 4 * list->distanceBetweenObjects());
    for (const Shown& s : c.shown) {
      const engine::Node& node = *entries[s.index]->item;
      // Shown items are children of the list's container, not of the list itself.
      EXPECT_EQ(node.parent(), list->parent().get()) << "item " << s.index;
      EXPECT_EQ(node.position(), s.position) << "item " << s.index;
      EXPECT_EQ(node.opacity(), s.opacity) << "item " << s.index;
      EXPECT_FLOAT_EQ(node.scale(), s.scale) << "item " << s.index;
      EXPECT_EQ(node.zOrder(), s.z) << "item " << s.index;
    }
    for (int index : c.hidden) EXPECT_EQ(entries[index]->item->parent(), nullptr) << "item " << index;
  }
}

TEST(ScrollListLayoutTest, VerticalListRunsDownwards) {
  const auto entries = spriteEntries(3);
  auto list = framework::widgets::ScrollList::initWithArray(entries, true, true, 70, phone());
  EXPECT_EQ(entries[0]->item->position(), (engine::Point{0, 0}));
  EXPECT_EQ(entries[1]->item->position(), (engine::Point{0, -70}));
}

TEST(ScrollListLayoutTest, ScaleAndFadeFollowTheSettings) {
  const auto entries = spriteEntries(3);
  auto list = framework::widgets::ScrollList::initWithArray(entries, phone());
  // The content scale and the entry's own scale multiply. Full size for item 1 is therefore 2 x
  // 0.5 = 1.
  list->setContentScaleFactor(2);
  entries[1]->scale = 0.5f;
  list->setMinObjectScale(0.3f);
  // Just outside the scaling distance the weight is still almost 1: the minimum scale times 1 + w, not full size.
  list->setCurrentPosition(100 - 50.5f);
  list->drawCurrentPosition();
  // 0.3 x 1.99 x 2 x 0.5 = 0.597.
  EXPECT_NEAR(entries[1]->item->scale(), 0.3f * 1.99f * 2 * 0.5f, 1e-4);
  // At 49.5 away the item is inside the scaling distance, so it gets full size and the front z of
  // 1000.
  list->setCurrentPosition(100 - 49.5f);
  list->drawCurrentPosition();
  EXPECT_FLOAT_EQ(entries[1]->item->scale(), 2 * 0.5f);
  EXPECT_EQ(entries[1]->item->zOrder(), 1000);
  // Fading: halfway between the scaling distances, with a floor of 20 %.
  list->setMinObjectOpacity(0.2f);
  // At 75 away: the floor is 255 x 0.2 = 51, and half of the remaining 204 adds 102, giving 153.
  list->setCurrentPosition(100 - 75);
  list->drawCurrentPosition();
  EXPECT_EQ(entries[1]->item->opacity(), static_cast<int>(255 * 0.2f + 0.5f * (255 - 255 * 0.2f)));
  EXPECT_EQ(entries[1]->item->zOrder(), 250);
}

// A plain Node is neither a sprite nor a skeleton, so it gets no slot. The third entry moves up to
// x = 70.
TEST(ScrollListLayoutTest, EntriesWithoutSpriteOrSkeletonTakeNoSlot) {
  auto plain = std::make_shared<framework::widgets::ScrollItem>();
  plain->item = engine::Node::create();
  const std::vector<std::shared_ptr<framework::widgets::ScrollItem>> entries{spriteEntry(), plain, spriteEntry()};
  auto list = framework::widgets::ScrollList::initWithArray(entries, phone());
  EXPECT_EQ(plain->item->parent(), nullptr);
  EXPECT_EQ(entries[2]->item->position(), (engine::Point{70, 0}));
  EXPECT_EQ(entries[2]->item->parent(), list->parent().get());
}

TEST(ScrollListLayoutTest, BadgesAreMadeOnceWhenTheItemFirstShows) {
  const auto entries = spriteEntries(3);
  auto badge = [](int type, float x, float y) {
    auto b = std::make_shared<framework::widgets::ScrollItemBadge>();
    b->type = type;
    b->x = x;
    b->y = y;
    return b;
  };
  auto number = badge(framework::widgets::ScrollItemBadgeNumber, 5, -3);
  number->value = 7;
  number->outlineSize = 2;
  number->color = {10, 20, 30};
  auto count = badge(framework::widgets::ScrollItemBadgeCount, 0, 0);
  count->value = 3;
  auto text = badge(framework::widgets::ScrollItemBadgeText, 0, 0);
  text->string = "new";
  auto picture = badge(framework::widgets::ScrollItemBadgeFrame, 0, 0);
  picture->string = "NoSuchFrame";
  picture->scale = 0.5f;
  entries[1]->badges = {
      badge(framework::widgets::ScrollItemBadgeCheck, -10, 10), number, count, text, picture, badge(9, 0, 0)};
  entries[0]->badges = {badge(framework::widgets::ScrollItemBadgeText, 0, 0)};

  // Each device starts from entries with no badge nodes and the drawn flag cleared, so its list
  // builds the badges afresh.
  for (const device::GuiManager* device : {&phone(), &tablet()}) {
    const float r = device->ipadRatio();
    for (auto& entry : entries) {
      entry->drawn = false;
      entry->item->removeAllChildren();
    }
    SCOPED_TRACE(r);
    auto list = framework::widgets::ScrollList::initWithArray(entries, false, true, 70 * r, *device);
    const auto& middle = entries[0]->item->children();
    // The middle item's single badge is drawn at full weight, so its opacity is 255.
    ASSERT_EQ(middle.size(), 1u);
    EXPECT_EQ(middle[0]->opacity(), 255);
    // Item 1 is drawn at weight 0.6 when it first shows: its badges get 155 x 0.6 + 100.
    const auto& badges = entries[1]->item->children();
    ASSERT_EQ(badges.size(), 5u) << "an unknown type makes nothing";
    for (const auto& node : badges) {
      EXPECT_EQ(node->tag(), framework::widgets::ScrollList::kBadgeTag);
      EXPECT_EQ(node->zOrder(), 100);
      // 155 x 0.6 + 100 = 193.
      EXPECT_EQ(node->opacity(), 193);
    }
    // Offsets are phone points from the centre of the item's content (40 x 40), whatever the item's scale.
    EXPECT_EQ(badges[0]->position(), (engine::Point{20 - 10 * r, 20 + 10 * r}));
    EXPECT_EQ(badges[1]->position(), (engine::Point{20 + 5 * r, 20 - 3 * r}));
    const auto labelOf = [&](size_t i) { return std::dynamic_pointer_cast<nodes::StrokedLabel>(badges[i]); };
    ASSERT_TRUE(labelOf(1) && labelOf(2) && labelOf(3));
    EXPECT_EQ(labelOf(1)->string(), "7");
    EXPECT_EQ(labelOf(1)->outlineSize(), 2);
    EXPECT_EQ(labelOf(1)->color(), (engine::Color3B{10, 20, 30}));
    EXPECT_FLOAT_EQ(labelOf(1)->fontSize(), 10 * r);
    EXPECT_EQ(labelOf(1)->fontName(), "Arial");
    // A count badge shows its value after an "x ".
    EXPECT_EQ(labelOf(2)->string(), "x 3");
    EXPECT_EQ(labelOf(3)->string(), "new");
    // A frame the cache does not hold gives an empty sprite, still at the badge's scale.
    auto sprite = std::dynamic_pointer_cast<engine::Sprite>(badges[4]);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->texture(), nullptr);
    EXPECT_FLOAT_EQ(sprite->scale(), 0.5f);
    // The check badge is also a sprite.
    EXPECT_TRUE(std::dynamic_pointer_cast<engine::Sprite>(badges[0]));

    // Off screen and back: the badges stayed on the node and are not made again; the next pass gives every
    // child the node's own opacity.
    list->setIndex(2);
    ASSERT_EQ(entries[0]->item->parent(), nullptr);
    EXPECT_EQ(entries[0]->item->children().size(), 1u);
    list->setIndex(0);
    EXPECT_EQ(entries[1]->item->children().size(), 5u);
    // This pass was drawn at full spacing weight, so every child takes the node's 204 rather than
    // the 193 it was made with.
    EXPECT_EQ(entries[1]->item->children()[0]->opacity(), 204);
    // Finishing empties the container before the next device builds a new list over the same
    // entries.
    list->finish();
  }
}

TEST(ScrollListLayoutTest, CountLabelsShowTheItemsOnEitherSide) {
  auto list = framework::widgets::ScrollList::initWithArray(spriteEntries(5), phone());
  ASSERT_TRUE(list->leftItems() && list->rightItems());
  EXPECT_FLOAT_EQ(list->leftItems()->fontSize(), 12);
  // The labels are placed in boxes because the list hides the label's parent, not the label, when
  // a side has no items.
  auto leftBox = engine::Node::create(), rightBox = engine::Node::create();
  leftBox->addChild(list->leftItems());
  rightBox->addChild(list->rightItems());

  // At index 2 of 5, two items lie on each side.
  list->setIndex(2);
  EXPECT_EQ(list->leftItems()->string(), "2");
  EXPECT_EQ(list->rightItems()->string(), "2");
  EXPECT_TRUE(leftBox->isVisible());
  EXPECT_TRUE(rightBox->isVisible());

  // At index 0 there is nothing to the left, so that box is hidden, while all four remaining items
  // count on the right.
  list->setIndex(0);
  EXPECT_EQ(list->leftItems()->string(), "0");
  EXPECT_FALSE(leftBox->isVisible());
  EXPECT_EQ(list->rightItems()->string(), "4");
  EXPECT_TRUE(rightBox->isVisible());
}

TEST(ScrollListLayoutTest, EmptyListShowsNoneAndFadesItBeyondHalfTheVisibleDistance) {
  for (const device::GuiManager* device : {&phone(), &tablet()}) {
    const float r = device->ipadRatio();
    SCOPED_TRACE(r);
    auto list = framework::widgets::ScrollList::initWithArray({}, false, true, 70, *device);
    auto label = std::dynamic_pointer_cast<nodes::StrokedLabel>(
        list->parent()->getChildByTag(framework::widgets::ScrollList::kEmptyLabelTag));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->string(), os::localizedString("none"));
    // The font size is truncated to a whole number: 12 r gives 12 on the phone and 24 on the
    // tablet.
    EXPECT_FLOAT_EQ(label->fontSize(), static_cast<float>(static_cast<int>(12 * r)));
    EXPECT_EQ(label->outlineSize(), static_cast<int>(2 * r));
    EXPECT_EQ(label->zOrder(), 1);
    EXPECT_EQ(label->position(), (engine::Point{0, 0}));
    EXPECT_FLOAT_EQ(list->scrollMinPosition(), 30 * r);
    EXPECT_FLOAT_EQ(list->scrollMaxPosition(), 30 * r);

    list->setDistanceObjectVisible(40 * r);
    // With a visible distance of 40 r, the label sits 30 r from the middle. That is halfway
    // between 20 r and 40 r, so it gets scale 0.75 and opacity 155 x 0.5 + 100 = 177.
    list->setCurrentPosition(60 * r);
    list->drawCurrentPosition();
    EXPECT_EQ(label->position(), (engine::Point{-30 * r, 0}));
    EXPECT_EQ(label->opacity(), 177);  // halfway between h and 2h: 155 x 0.5 + 100
    EXPECT_FLOAT_EQ(label->scale(), 0.75f);
    // Further out it holds at its faintest and smallest.
    list->setDistanceObjectVisible(20 * r);
    list->drawCurrentPosition();
    EXPECT_EQ(label->opacity(), 100);
    EXPECT_FLOAT_EQ(label->scale(), 0.5f);
  }
}

TEST(ScrollListLayoutTest, PositionAndIndexStayWithinTheList) {
  auto list = framework::widgets::ScrollList::initWithArray(spriteEntries(3), phone());
  // Out-of-range indices clamp to the ends. Index 2 rests at 30 + 2 x 70 = 170.
  list->setIndex(10);
  EXPECT_EQ(list->currentItem(), 2);
  EXPECT_FLOAT_EQ(list->currentPosition(), 170);
  list->setIndex(-4);
  EXPECT_EQ(list->currentItem(), 0);
  EXPECT_FLOAT_EQ(list->currentPosition(), 30);

  // Drawing clamps the position into the range 0 to the full length + 60, which is 200 here.
  list->setCurrentPosition(-50);
  list->drawCurrentPosition();
  EXPECT_FLOAT_EQ(list->currentPosition(), 0);
  list->setCurrentPosition(1000);
  list->drawCurrentPosition();
  EXPECT_FLOAT_EQ(list->currentPosition(), list->fullScrollingLenght() + 60);
  EXPECT_FLOAT_EQ(list->fullScrollingLenght(), 140);
}

TEST(ScrollListLayoutTest, SpacingSpringAndPaddingSetTheRestingLimits) {
  auto list = framework::widgets::ScrollList::initWithArray(spriteEntries(4), phone());
  // Four items at 50 apart span 3 x 50 = 150. The maximum stays 30 + 3 x 70 = 240 until the limits
  // are recomputed.
  list->setDistanceBetweenObjects(50);
  EXPECT_FLOAT_EQ(list->fullScrollingLenght(), 150);
  EXPECT_FLOAT_EQ(list->scrollMaxPosition(), 30 + 210) << "a new spacing leaves the limits alone";
  // A new spring length recomputes both limits: a minimum of 40 and a maximum of 40 + 150 = 190.
  list->setSpringLength(40);
  EXPECT_FLOAT_EQ(list->scrollMinPosition(), 40);
  EXPECT_FLOAT_EQ(list->scrollMaxPosition(), 190);
  // Padding pulls both limits inwards by 10.
  list->setScrollPadding(10);
  EXPECT_FLOAT_EQ(list->scrollMinPosition(), 50);
  EXPECT_FLOAT_EQ(list->scrollMaxPosition(), 180);
  list->setItemCount(7);
  // Seven items at 50 apart give 6 x 50 = 300.
  EXPECT_FLOAT_EQ(list->scrollLength(), 300);
}

TEST(ScrollListLayoutTest, TapAreasSitOnTheMiddleItemAndItsNeighbours) {
  struct Case {
    const char* name;
    const device::GuiManager* device;
    bool vertical;
    engine::Point containerAt;
    // The rectangles are given as x, y, width and height in world coordinates.
    engine::Rect button, next, prev;
  } cases[] = {
      {"phone", &phone(), false, {0, 0}, {130, 210, 60, 60}, {60, 210, 60, 60}, {200, 210, 60, 60}},
      {"phone, vertical", &phone(), true, {0, 0}, {130, 210, 60, 60}, {130, 280, 60, 60}, {130, 140, 60, 60}},
      {"phone, in a window at (100, 50)",
       &phone(),
       false,
       {100, 50},
       {230, 260, 60, 60},
       {160, 260, 60, 60},
       {300, 260, 60, 60}},
      {"tablet", &tablet(), false, {0, 0}, {100, 180, 120, 120}, {-40, 180, 120, 120}, {240, 180, 120, 120}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const float r = c.device->ipadRatio();
    auto list = framework::widgets::ScrollList::initWithArray(spriteEntries(3), c.vertical, true, 70 * r, *c.device);
    auto window = engine::Node::create();
    window->setPosition(c.containerAt);
    // The container goes under an offset window, so the areas must include the window's own
    // position.
    window->addChild(list->parent());
    list->setPosition({160, 240});
    EXPECT_EQ(list->parent()->position(), (engine::Point{160, 240}));
    // The phone button is 60 x 60 around (160, 240), which puts its corner at (130, 210). Next and
    // previous sit one 70 spacing to either side, or above and below in a vertical list. On the
    // tablet both size and spacing double.
    EXPECT_EQ(list->buttonArea(), c.button);
    EXPECT_EQ(list->nextButtonArea(), c.next);
    EXPECT_EQ(list->prevButtonArea(), c.prev);
    EXPECT_EQ(list->touchArea(), engine::Rect{}) << "the touch area is the owner's";
  }
}

TEST(ScrollListLayoutTest, FinishEmptiesTheContainerAndTheListStaysQuiet) {
  const auto entries = spriteEntries(3);
  auto list = framework::widgets::ScrollList::initWithArray(entries, phone());
  auto container = list->parent();
  // goToItem starts a move that is still running when finish is called.
  list->goToItem(2);
  list->finish();
  EXPECT_TRUE(list->finished());
  EXPECT_EQ(list->parent(), nullptr);
  EXPECT_EQ(container->childrenCount(), 0u);
  // A move still running and later calls show nothing and touch no node.
  list->tick(1.0f / 60);
  list->setIndex(1);
  list->drawCurrentPosition();
  EXPECT_EQ(entries[1]->item->parent(), nullptr);
}

TEST(ScrollListLayoutTest, NodeTakenByAnotherParentIsLeftWhereItIs) {
  const auto entries = spriteEntries(3);
  auto list = framework::widgets::ScrollList::initWithArray(entries, phone());
  auto dragLayer = engine::Node::create();
  // The entry's node is moved to another parent, the way a drag would move it.
  entries[0]->item->removeFromParent(false);
  dragLayer->addChild(entries[0]->item);
  entries[0]->item->setPosition(200, 100);
  // This position would keep item 0 on screen if it were still in the container.
  list->setCurrentPosition(35);
  list->drawCurrentPosition();
  // The layout pass leaves the moved node's parent and position alone, and still places item 1.
  EXPECT_EQ(entries[0]->item->parent(), dragLayer.get());
  EXPECT_EQ(entries[0]->item->position(), (engine::Point{200, 100}));
  EXPECT_EQ(entries[1]->item->parent(), list->parent().get());
}

TEST(ScrollItemTest, NamesCompareIgnoringCase) {
  struct Named : framework::widgets::ScrollItem {
    explicit Named(std::string n) : n_(std::move(n)) {}
    std::string name() const override { return n_; }
    std::string n_;
  };
  EXPECT_EQ(Named("apple").compareNames(Named("Banana")), std::weak_ordering::less);
  // compareValues ignores case as well: Cherry sorts after banana.
  EXPECT_EQ(Named("Cherry").compareValues(Named("banana")), std::weak_ordering::greater);
  EXPECT_EQ(Named("Kiwi").compareNames(Named("kIWI")), std::weak_ordering::equivalent);
  // Two unnamed items compare as equivalent.
  EXPECT_EQ(framework::widgets::ScrollItem().compareNames(framework::widgets::ScrollItem()),
            std::weak_ordering::equivalent);
}

TEST(ScrollListLayoutTest, BadgesOfAnItemDrawnAtScaleZeroSitOnItsContent) {
  const auto entries = spriteEntries(2);
  // An entry scale of 0 makes the node's scale 0.
  entries[0]->scale = 0;
  auto badge = std::make_shared<framework::widgets::ScrollItemBadge>();
  badge->type = framework::widgets::ScrollItemBadgeText;
  badge->string = "new";
  badge->x = 5;
  badge->y = -3;
  entries[0]->badges = {badge};
  auto list = framework::widgets::ScrollList::initWithArray(entries, phone());
  ASSERT_EQ(entries[0]->item->scale(), 0);
  const auto& badges = entries[0]->item->children();
  ASSERT_EQ(badges.size(), 1u);
  // The content centre (20, 20) plus the phone offset (5, -3) gives (25, 17), unaffected by the
  // zero scale.
  EXPECT_EQ(badges[0]->position(), (engine::Point{25, 17})) << "from the centre of the 40 x 40 content";
  list->finish();
}

}  // namespace
