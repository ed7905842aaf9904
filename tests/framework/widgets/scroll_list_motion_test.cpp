// The carousel's motion: taps, drags out of the list, elastic ends, flings, snapping, the timed move, springing
// back, and what the delegate hears. Frames are stepped by hand at 60 per second.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <type_traits>
#include <variant>
#include <vector>

#include "framework/widgets/scroll_list.h"
#include "nodes/skeleton_animation_node.h"
#include "scroll_list_fixture.h"

namespace {

using namespace scroll_list_testing;

constexpr float kFrame = 1.0f / 60;

// Five entries 70 apart on a phone, the middle of the list at (160, 240): resting limits 30 and 310, the middle
// item's tap square from (130, 210), the next item's from (200, 210), the one before from (60, 210).
class ScrollListMotionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    list = framework::widgets::ScrollList::initWithArray(entries, phone());
    list->setPosition({160, 240});
  }

  void touch(const std::vector<engine::Point>& path) {
    EXPECT_TRUE(list->touchBegan(path.front()));
    for (size_t i = 1; i < path.size(); ++i) list->touchMoved(path[i]);
  }
  void lift(engine::Point point) { list->touchEnded(point); }
  void frames(int count) {
    for (int i = 0; i < count; ++i) list->tick(kFrame);
  }
  // Steps until the list comes to rest (or a generous bound).
  void settle() {
    for (int i = 0; i < 600 && list->sliding() != framework::widgets::ScrollListIdle &&
                    list->sliding() != framework::widgets::ScrollListMoveEnded;
         ++i) {
      list->tick(kFrame);
    }
  }
  std::shared_ptr<RecordingDelegate> delegateWith(framework::widgets::ScrollListDelegate::Operations operations = {
                                                      true, true, true}) {
    auto delegate = std::make_shared<RecordingDelegate>(operations);
    list->setDelegate(delegate);
    return delegate;
  }

  std::vector<std::shared_ptr<framework::widgets::ScrollItem>> entries = spriteEntries(5);
  std::shared_ptr<framework::widgets::ScrollList> list;
};

TEST_F(ScrollListMotionTest, TouchWithinTheTapRadiusPressesTheMiddleItem) {
  struct Case {
    float moved;
    size_t presses;
  } cases[] = {{9, 1}, {11, 0}};
  for (const Case& c : cases) {
    SetUp();
    SCOPED_TRACE(c.moved);
    auto delegate = delegateWith();
    touch({{160, 240}, {160 + c.moved, 240}});
    lift({160 + c.moved, 240});
    EXPECT_EQ(delegate->pressedItems.size(), c.presses);
    // Either way the list comes back to the middle item.
    settle();
    EXPECT_NEAR(list->currentPosition(), 30, 0.5);
  }
}

TEST_F(ScrollListMotionTest, MiddleTapNeedsAClickableList) {
  list->setClickable(false);
  auto delegate = delegateWith();
  touch({{160, 240}});
  lift({160, 240});
  EXPECT_TRUE(delegate->pressedItems.empty());
}

TEST_F(ScrollListMotionTest, SidewaysMoveDragsTheItemOutWithoutScrolling) {
  struct Case {
    const char* name;
    framework::widgets::ScrollListDelegate::Operations operations;
    engine::Point start, to;
    int dragged;  // entry index, or -1 for none
    float position;
  } cases[] = {
      {"middle item, across", {true, true, true}, {160, 240}, {160, 252}, 0, 30},
      {"next item, across", {true, true, true}, {230, 240}, {230, 252}, 1, 30},
      {"along the list", {true, true, true}, {160, 240}, {148, 240}, -1, 42},
      {"delegate takes no dragged items", {true, true, false}, {160, 240}, {148, 250}, -1, 42},
  };
  for (const Case& c : cases) {
    SetUp();
    SCOPED_TRACE(c.name);
    auto delegate = delegateWith(c.operations);
    touch({c.start, c.to});
    if (c.dragged < 0) {
      EXPECT_TRUE(delegate->draggedNodes.empty());
    } else {
      ASSERT_EQ(delegate->draggedNodes.size(), 1u);
      EXPECT_EQ(delegate->draggedNodes[0], entries[c.dragged]->item);
    }
    EXPECT_FLOAT_EQ(list->currentPosition(), c.position);
  }
  // Later moves of a dragged-out touch scroll again.
  SetUp();
  delegateWith();
  touch({{160, 240}, {160, 252}, {150, 260}});
  EXPECT_FLOAT_EQ(list->currentPosition(), 40);
}

TEST_F(ScrollListMotionTest, PulledPastAnEndTheListGivesAlongAQuarterSine) {
  struct Case {
    int index;
    float finger;  // along x; positive to the right
    float position;
  } cases[] = {
      {0, 100, 30 - 30 * std::sin(std::numbers::pi_v<float> / 4)},   {0, 200, 0},    {0, 300, 0},
      {4, -100, 310 + 30 * std::sin(std::numbers::pi_v<float> / 4)}, {4, -250, 340},
  };
  for (const Case& c : cases) {
    SetUp();
    SCOPED_TRACE(c.finger);
    list->setIndex(c.index);
    touch({{160, 240}, {160 + c.finger, 240}});
    EXPECT_NEAR(list->currentPosition(), c.position, 1e-3);
  }
}

TEST_F(ScrollListMotionTest, SwipeFlingsSlowsDownAndSnapsToAnItem) {
  touch({{300, 240}, {290, 240}, {280, 240}, {268, 240}});
  EXPECT_FLOAT_EQ(list->currentPosition(), 62);
  lift({268, 240});
  ASSERT_EQ(list->sliding(), framework::widgets::ScrollListFling);
  EXPECT_FLOAT_EQ(list->swipingDelta(), 12);

  frames(1);
  EXPECT_NEAR(list->currentPosition(), 74, 1e-4);
  EXPECT_NEAR(list->swipingDelta(), 11.4f, 1e-5);

  // It snaps in the frame that brings the velocity below 1, not before.
  float velocity = list->swipingDelta();
  while (list->sliding() == framework::widgets::ScrollListFling) {
    ASSERT_GE(velocity, 1);
    velocity = list->swipingDelta();
    frames(1);
  }
  EXPECT_EQ(list->sliding(), framework::widgets::ScrollListMoving);
  EXPECT_LT(velocity * (1 - 3 * kFrame), 1);
  settle();
  EXPECT_EQ(list->sliding(), framework::widgets::ScrollListMoveEnded);
  const float slot = (list->currentPosition() - 30) / 70;
  EXPECT_NEAR(slot, std::round(slot), 0.02) << list->currentPosition();
}

TEST_F(ScrollListMotionTest, ReleaseSpeedIsLimited) {
  struct Case {
    std::vector<engine::Point> path;
    framework::widgets::ScrollListSlidingState state;
    float velocity;
  } cases[] = {
      {{{300, 240}, {290, 240}, {240, 240}}, framework::widgets::ScrollListFling, 20},
      {{{100, 240}, {110, 240}, {160, 240}}, framework::widgets::ScrollListFling, -20},
      // One move event makes no fling: the list snaps instead.
      {{{300, 240}, {250, 240}}, framework::widgets::ScrollListMoving, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    list->setIndex(2);
    touch(c.path);
    lift(c.path.back());
    EXPECT_EQ(list->sliding(), c.state);
    EXPECT_FLOAT_EQ(list->swipingDelta(), c.velocity);
  }
}

TEST_F(ScrollListMotionTest, FingerHeldStillForSixFramesMakesNoFling) {
  struct Case {
    int stillFrames;
    framework::widgets::ScrollListSlidingState state;
  } cases[] = {{5, framework::widgets::ScrollListFling}, {6, framework::widgets::ScrollListMoving}};
  for (const Case& c : cases) {
    SetUp();
    SCOPED_TRACE(c.stillFrames);
    touch({{300, 240}, {290, 240}, {280, 240}, {268, 240}});
    frames(c.stillFrames);
    lift({268, 240});
    EXPECT_EQ(list->sliding(), c.state);
  }
}

TEST_F(ScrollListMotionTest, ReleasedPastTheEndItSpringsBackAndRestsExactlyThere) {
  list->setCurrentPosition(325);
  touch({{300, 100}});
  lift({300, 100});
  EXPECT_EQ(list->sliding(), framework::widgets::ScrollListOvershoot);
  frames(1);
  EXPECT_EQ(list->sliding(), framework::widgets::ScrollListSpringBack);
  EXPECT_FLOAT_EQ(list->swipingDelta(), 10);
  frames(1);
  EXPECT_FLOAT_EQ(list->currentPosition(), 325);
  EXPECT_FLOAT_EQ(list->swipingDelta(), 9);
  frames(1);
  EXPECT_FLOAT_EQ(list->swipingDelta(), 8.1f);
  settle();
  EXPECT_EQ(list->sliding(), framework::widgets::ScrollListIdle);
  EXPECT_EQ(list->currentPosition(), 310);
  EXPECT_EQ(list->swipingDelta(), 0);
}

TEST_F(ScrollListMotionTest, FlungPastTheEndItSpringsBack) {
  list->setIndex(4);
  list->setCurrentPosition(300);
  touch({{300, 240}, {295, 240}, {290, 240}});
  list->setCurrentPosition(309);
  lift({290, 240});
  ASSERT_EQ(list->sliding(), framework::widgets::ScrollListFling);
  std::vector<framework::widgets::ScrollListSlidingState> states;
  for (int i = 0; i < 600 && list->sliding() != framework::widgets::ScrollListIdle; ++i) {
    frames(1);
    if (states.empty() || states.back() != list->sliding()) states.push_back(list->sliding());
    ASSERT_LE(list->currentPosition(), 340);
  }
  EXPECT_EQ(states, (std::vector<framework::widgets::ScrollListSlidingState>{
                        framework::widgets::ScrollListFling, framework::widgets::ScrollListOvershoot,
                        framework::widgets::ScrollListSpringBack, framework::widgets::ScrollListIdle}));
  EXPECT_EQ(list->currentPosition(), 310);
}

TEST_F(ScrollListMotionTest, PastAnEndAndHeadingBackItCoastsAtHalfSpeedThenFlingsOn) {
  list->setIndex(4);
  touch({{300, 240}, {250, 240}, {260, 240}});
  const float pulled = 310 + 30 * std::sin(0.1f * std::numbers::pi_v<float>);
  EXPECT_NEAR(list->currentPosition(), pulled, 1e-3);
  lift({260, 240});
  ASSERT_EQ(list->sliding(), framework::widgets::ScrollListOvershoot);
  EXPECT_FLOAT_EQ(list->swipingDelta(), -10);

  // Each frame the velocity loses 3 per second of itself, then the list moves 30 times the velocity per
  // second: half a fling's speed.
  frames(1);
  EXPECT_NEAR(list->swipingDelta(), -9.5f, 1e-5);
  EXPECT_NEAR(list->currentPosition(), pulled - 4.75f, 1e-3);
  frames(1);
  EXPECT_NEAR(list->swipingDelta(), -9.025f, 1e-5);
  EXPECT_NEAR(list->currentPosition(), pulled - 4.75f - 4.5125f, 1e-3);
  // It coasts on until it is more than k = velocity / 20 x spring length inside the end (five frames here),
  // and flings on from where it stands.
  frames(3);
  EXPECT_EQ(list->sliding(), framework::widgets::ScrollListOvershoot);
  EXPECT_NEAR(list->currentPosition(), 297.7797f, 1e-2);
  frames(1);
  EXPECT_EQ(list->sliding(), framework::widgets::ScrollListFling);
  EXPECT_NEAR(list->currentPosition(), 297.7797f, 1e-2);
  EXPECT_NEAR(list->swipingDelta(), -7.7378f, 1e-3);
}

TEST_F(ScrollListMotionTest, APaddingWiderThanTheListPutsPositionsPastBothEnds) {
  // Two entries, padding 50: the lowest resting position (80) lies above the highest (50).
  entries = spriteEntries(2);
  SetUp();
  list->setClickable(false);
  list->setScrollPadding(50);
  ASSERT_FLOAT_EQ(list->scrollMinPosition(), 80);
  ASSERT_FLOAT_EQ(list->scrollMaxPosition(), 50);
  // Held still at 30: given way below the lower end first, then the result past the upper end.
  touch({{160, 240}, {160, 241}});
  const float belowMin = 80 - 30 * std::sin(0.25f * std::numbers::pi_v<float> / 2);
  const float expected = 50 + 30 * std::sin((belowMin - 50) / 200 * std::numbers::pi_v<float> / 2);
  EXPECT_NEAR(list->currentPosition(), expected, 1e-3);
  lift({160, 241});
  EXPECT_EQ(list->sliding(), framework::widgets::ScrollListOvershoot);
  settle();
  EXPECT_EQ(list->sliding(), framework::widgets::ScrollListIdle);
  EXPECT_FLOAT_EQ(list->currentPosition(), 50) << "it springs back to the end it was past last";
}

TEST_F(ScrollListMotionTest, WithoutASpringAListPastAnEndRestsAtThatEndAtOnce) {
  struct Case {
    const char* name;
    std::vector<engine::Point> path;
    float releasedAt;
    float end;
  } cases[] = {
      {"released past the last", {{300, 100}}, 275, 260},
      {"released past the first", {{300, 100}}, 5, 20},
      {"flung past the last", {{300, 240}, {295, 240}, {290, 240}}, 258, 260},
  };
  for (const Case& c : cases) {
    SetUp();
    SCOPED_TRACE(c.name);
    // Padded and without a spring: between a resting limit and the list's end lies room past the end.
    list->setSpringLength(0);
    list->setScrollPadding(20);
    ASSERT_FLOAT_EQ(list->scrollMinPosition(), 20);
    ASSERT_FLOAT_EQ(list->scrollMaxPosition(), 260);
    touch(c.path);
    list->setCurrentPosition(c.releasedAt);
    lift(c.path.back());
    for (int i = 0; i < 600 && list->sliding() != framework::widgets::ScrollListIdle; ++i) {
      frames(1);
      ASSERT_TRUE(std::isfinite(list->currentPosition()) && std::isfinite(list->swipingDelta())) << "frame " << i;
      EXPECT_NE(list->sliding(), framework::widgets::ScrollListSpringBack) << "there is no spring to go back along";
    }
    EXPECT_EQ(list->sliding(), framework::widgets::ScrollListIdle);
    EXPECT_EQ(list->currentPosition(), c.end);
    EXPECT_EQ(list->swipingDelta(), 0);
  }
}

TEST(ScrollListVerticalTest, FollowsTheFingerUpAndDownAndTapsTheItemsAboveAndBelow) {
  auto entries = spriteEntries(5);
  auto list = framework::widgets::ScrollList::initWithArray(entries, true, true, 70, phone());
  list->setPosition({160, 240});
  auto delegate = std::make_shared<RecordingDelegate>();
  list->setDelegate(delegate);
  // The next item's tap square lies below the middle, the one before above it.
  EXPECT_EQ(list->prevButtonArea().origin, (engine::Point{130, 140}));
  EXPECT_EQ(list->nextButtonArea().origin, (engine::Point{130, 280}));

  // Up by 50: later items come to the middle.
  list->touchBegan({160, 100});
  list->touchMoved({160, 110});
  list->touchMoved({160, 120});
  list->touchMoved({160, 150});
  EXPECT_FLOAT_EQ(list->currentPosition(), 80);
  list->touchEnded({160, 150});
  EXPECT_EQ(list->sliding(), framework::widgets::ScrollListFling);
  EXPECT_FLOAT_EQ(list->swipingDelta(), 20) << "30 points limited to 20";
  for (int i = 0; i < 600 && list->sliding() != framework::widgets::ScrollListMoveEnded &&
                  list->sliding() != framework::widgets::ScrollListIdle;
       ++i) {
    list->tick(kFrame);
  }
  EXPECT_GT(list->currentItem(), 1);

  // Down past the first item the list gives along the quarter sine.
  list->setIndex(0);
  list->touchBegan({160, 240});
  list->touchMoved({160, 140});
  EXPECT_NEAR(list->currentPosition(), 30 - 30 * std::sin(std::numbers::pi_v<float> / 4), 1e-3);
  list->touchEnded({160, 140});

  // Sideways out of a vertical list: a drag of the middle item.
  list->setIndex(0);
  list->touchBegan({160, 240});
  list->touchMoved({172, 240});
  ASSERT_EQ(delegate->draggedNodes.size(), 1u);
  EXPECT_EQ(delegate->draggedNodes[0], entries[0]->item);
  EXPECT_FLOAT_EQ(list->currentPosition(), 30);
  list->touchEnded({172, 240});

  // A tap below the middle brings the next item.
  list->setIndex(1);
  list->touchBegan({160, 170});
  list->touchEnded({160, 170});
  for (int i = 0; i < 60 && list->sliding() != framework::widgets::ScrollListMoveEnded; ++i) list->tick(kFrame);
  EXPECT_NEAR(list->currentPosition(), 170, 2);
}

// On a tablet (r = 2), spacing 140 and spring 60: resting limits 60 and 620, the middle at (384, 512).
class ScrollListTabletMotionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    list = framework::widgets::ScrollList::initWithArray(spriteEntries(5), false, true, 140, tablet());
    list->setPosition({384, 512});
    delegate = std::make_shared<RecordingDelegate>();
    list->setDelegate(delegate);
  }
  std::shared_ptr<framework::widgets::ScrollList> list;
  std::shared_ptr<RecordingDelegate> delegate;
};

TEST_F(ScrollListTabletMotionTest, TapRadiusElasticReachFlingLimitAndSnapGrowWithTheRatio) {
  ASSERT_FLOAT_EQ(list->scrollMaxPosition(), 620);
  // A tap may move up to 20 points: 19 presses, 21 does not.
  for (const float moved : {19.0f, 21.0f}) {
    list->touchBegan({384, 512});
    list->touchMoved({384 + moved, 512});
    list->touchEnded({384 + moved, 512});
  }
  EXPECT_EQ(delegate->pressedItems.size(), 1u);
  // A finger 200 points past the first item pulls the list half of its reach of 400.
  list->setIndex(0);
  list->touchBegan({384, 512});
  list->touchMoved({584, 512});
  EXPECT_NEAR(list->currentPosition(), 60 - 60 * std::sin(std::numbers::pi_v<float> / 4), 1e-3);
  list->touchEnded({584, 512});

  // A release of 90 points a step is limited to 40.
  list->setIndex(0);
  list->touchBegan({700, 512});
  list->touchMoved({690, 512});
  list->touchMoved({600, 512});
  list->touchEnded({600, 512});
  ASSERT_EQ(list->sliding(), framework::widgets::ScrollListFling);
  EXPECT_FLOAT_EQ(list->swipingDelta(), 40);

  // A fling of 10 snaps in the frame that brings it below 2, not before.
  list->setIndex(0);
  list->touchBegan({700, 512});
  list->touchMoved({690, 512});
  list->touchMoved({680, 512});
  list->touchEnded({680, 512});
  ASSERT_EQ(list->sliding(), framework::widgets::ScrollListFling);
  float velocity = list->swipingDelta();
  while (list->sliding() == framework::widgets::ScrollListFling) {
    ASSERT_GE(velocity, 2);
    velocity = list->swipingDelta();
    list->tick(kFrame);
  }
  EXPECT_EQ(list->sliding(), framework::widgets::ScrollListMoving);
  EXPECT_LT(velocity * (1 - 3 * kFrame), 2);
}

TEST_F(ScrollListTabletMotionTest, PastAnEndTheMomentumAndTheSpringScaleWithTheRatio) {
  // Released 30 past the last item: springs back at 40 x 30 / 60 = 20, reaching out 20 / 40 x 60 = 30.
  list->setCurrentPosition(650);
  list->touchBegan({384, 100});
  list->touchEnded({384, 100});
  ASSERT_EQ(list->sliding(), framework::widgets::ScrollListOvershoot);
  list->tick(kFrame);
  EXPECT_EQ(list->sliding(), framework::widgets::ScrollListSpringBack);
  EXPECT_FLOAT_EQ(list->swipingDelta(), 20);
  list->tick(kFrame);
  EXPECT_FLOAT_EQ(list->currentPosition(), 650);
  EXPECT_FLOAT_EQ(list->swipingDelta(), 18);

  // Heading back in from past the end it coasts while less than k = velocity / 40 x 60 inside.
  list->setIndex(4);
  list->touchBegan({600, 512});
  list->touchMoved({500, 512});
  list->touchMoved({520, 512});
  list->touchEnded({520, 512});
  ASSERT_EQ(list->sliding(), framework::widgets::ScrollListOvershoot);
  EXPECT_FLOAT_EQ(list->swipingDelta(), -20);
  const float before = list->currentPosition();
  list->tick(kFrame);
  EXPECT_NEAR(list->swipingDelta(), -19, 1e-4);
  EXPECT_NEAR(list->currentPosition(), before - 30 * 19 * kFrame, 1e-3);
}

TEST_F(ScrollListMotionTest, TimedMoveEasesToTheItem) {
  list->goToItem(3);
  EXPECT_EQ(list->sliding(), framework::widgets::ScrollListMoving);
  list->tick(0.1f);
  EXPECT_NEAR(list->currentPosition(), 135, 1e-3);
  list->tick(0.1f);
  EXPECT_EQ(list->sliding(), framework::widgets::ScrollListMoveEnded);
  EXPECT_FLOAT_EQ(list->currentPosition(), 240);
  frames(3);
  EXPECT_FLOAT_EQ(list->currentPosition(), 240);
  // Indexes outside the list go to its ends.
  list->goToItem(9);
  list->tick(0.2f);
  EXPECT_FLOAT_EQ(list->currentPosition(), 310);
  list->goToItem(-3);
  list->tick(0.2f);
  EXPECT_FLOAT_EQ(list->currentPosition(), 30);
}

TEST_F(ScrollListMotionTest, TapOnANeighbourPressesItWhenItIsDrawnAtFullSize) {
  struct Case {
    const char* name;
    int index;
    float scalingDistance;
    bool clickable;
    engine::Point tap;
    std::vector<int> pressed;
    float restsAt;
  } cases[] = {
      {"next, full size", 0, 80, true, {230, 240}, {1}, 30},
      {"next, full size, list not clickable", 0, 80, false, {230, 240}, {1}, 30},
      {"previous, full size", 2, 80, true, {90, 240}, {1}, 170},
      {"next, smaller", 0, 50, true, {230, 240}, {}, 100},
      {"previous, smaller", 2, 50, true, {90, 240}, {}, 100},
      {"previous of the first", 0, 80, true, {90, 240}, {}, 30},
  };
  for (const Case& c : cases) {
    SetUp();
    SCOPED_TRACE(c.name);
    list->setIndex(c.index);
    list->setScalingDistance(c.scalingDistance);
    list->setClickable(c.clickable);
    auto delegate = delegateWith();
    touch({c.tap});
    lift(c.tap);
    EXPECT_EQ(delegate->pressedItems, c.pressed);
    EXPECT_EQ(list->currentItem(), c.index) << "the press only lends the neighbour's index";
    settle();
    EXPECT_NEAR(list->currentPosition(), c.restsAt, 1.5);
  }
}

TEST_F(ScrollListMotionTest, SelectionIsReportedOnceWhenTheMiddleItemChanges) {
  list->setNumberOffset(10);
  list->setIndex(0);
  auto delegate = delegateWith();
  list->goToItem(1);
  float before = list->currentPosition();
  int reportedAfter = -1;
  for (int frame = 0; frame < 20; ++frame) {
    const float start = list->currentPosition();
    frames(1);
    if (reportedAfter < 0 && !delegate->selections.empty()) {
      reportedAfter = frame;
      // The index comes from the position the previous frame left: the first one at or past halfway.
      EXPECT_GE(start, 65);
      EXPECT_LT(before, 65);
    }
    before = start;
  }
  ASSERT_EQ(delegate->selections.size(), 1u);
  EXPECT_EQ(std::get<int>(delegate->selections[0]), 11);
  // setIndex moves without a report.
  list->setIndex(3);
  frames(3);
  EXPECT_EQ(delegate->selections.size(), 1u);
}

TEST(ScrollListSelectionTest, ReportsTheNodeOfASkeletonAndNothingForAnEmptyList) {
  auto entries = spriteEntries(1);
  auto skeleton = std::make_shared<framework::widgets::ScrollItem>();
  skeleton->item = std::make_shared<nodes::SkeletonAnimationNode>();
  entries.push_back(skeleton);
  auto list = framework::widgets::ScrollList::initWithArray(entries, phone());
  auto delegate = std::make_shared<RecordingDelegate>();
  list->setDelegate(delegate);
  list->tick(kFrame);  // a new list reports its first item
  list->setIndex(1);
  list->goToItem(0);
  list->tick(0.2f);
  list->goToItem(1);
  list->tick(0.2f);
  list->tick(kFrame);
  ASSERT_EQ(delegate->selections.size(), 3u);
  EXPECT_EQ(std::get<int>(delegate->selections[0]), 0);
  EXPECT_EQ(std::get<int>(delegate->selections[1]), 0);
  EXPECT_EQ(std::get<std::shared_ptr<engine::Node>>(delegate->selections[2]), skeleton->item);

  auto empty = framework::widgets::ScrollList::initWithArray({}, phone());
  auto emptyDelegate = std::make_shared<RecordingDelegate>();
  empty->setDelegate(emptyDelegate);
  empty->tick(kFrame);
  empty->tick(kFrame);
  ASSERT_EQ(emptyDelegate->selections.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(emptyDelegate->selections[0]));
}

TEST(ScrollListSelectionTest, EmptyListComesBackToItsLabelAfterADrag) {
  auto list = framework::widgets::ScrollList::initWithArray({}, phone());
  list->setPosition({160, 240});
  auto label = list->parent()->getChildByTag(framework::widgets::ScrollList::kEmptyLabelTag);
  list->touchBegan({160, 240});
  list->touchMoved({260, 240});
  EXPECT_GT(label->position().x, 20);
  list->touchEnded({260, 240});
  for (int i = 0; i < 600 && list->sliding() != framework::widgets::ScrollListIdle; ++i) list->tick(kFrame);
  EXPECT_EQ(list->sliding(), framework::widgets::ScrollListIdle);
  EXPECT_EQ(label->position(), (engine::Point{0, 0}));
  EXPECT_EQ(label->opacity(), 255);
}

TEST(ScrollListSelectionTest, IndexStaysOnTheEntriesWhenPulledPastTheLast) {
  // A spring of half the spacing or more can round the position past the last entry.
  auto list = framework::widgets::ScrollList::initWithArray(spriteEntries(3), false, true, 50, phone());
  list->setSpringLength(50);
  list->setIndex(1);
  auto delegate = std::make_shared<RecordingDelegate>();
  list->setDelegate(delegate);
  list->touchBegan({300, 100});
  list->touchMoved({0, 100});
  EXPECT_FLOAT_EQ(list->currentPosition(), 200);
  list->tick(kFrame);
  EXPECT_EQ(list->currentItem(), 2);
  ASSERT_EQ(delegate->selections.size(), 1u);
  EXPECT_EQ(std::get<int>(delegate->selections[0]), 2);

  // No spacing at all: every position is the first item.
  list->setDistanceBetweenObjects(0);
  list->tick(kFrame);
  EXPECT_EQ(list->currentItem(), 0);
}

TEST(ScrollListDelegateTest, AskedOnceAndMayLetTheListGo) {
  auto list = framework::widgets::ScrollList::initWithArray(spriteEntries(3), phone());
  list->setPosition({160, 240});
  auto delegate = std::make_shared<RecordingDelegate>();
  list->setDelegate(delegate);
  list->setDelegate(delegate);
  EXPECT_EQ(delegate->operationQueries, 1);

  // The owner drops the list from inside the press.
  std::weak_ptr<framework::widgets::ScrollList> watch = list;
  delegate->onPress = [&list](framework::widgets::ScrollList& pressed) {
    pressed.finish();
    list.reset();
  };
  list->touchBegan({160, 240});
  list->touchEnded({160, 240});
  EXPECT_EQ(delegate->pressedItems.size(), 1u);
  EXPECT_TRUE(watch.expired());
}

TEST(ScrollListDelegateTest, HeldUntilFinishWhichFreesADelegateThatOwnsTheList) {
  // A delegate handed only to the list still hears the selection, the press and the drag.
  auto list = framework::widgets::ScrollList::initWithArray(spriteEntries(3), phone());
  list->setPosition({160, 240});
  std::weak_ptr<RecordingDelegate> watch;
  {
    auto onlyHere = std::make_shared<RecordingDelegate>();
    watch = onlyHere;
    list->setDelegate(onlyHere);
  }
  ASSERT_FALSE(watch.expired());
  list->tick(kFrame);
  list->touchBegan({160, 240});
  list->touchEnded({160, 240});
  list->touchBegan({160, 240});
  list->touchMoved({160, 260});
  EXPECT_EQ(watch.lock()->selections.size(), 1u);
  EXPECT_EQ(watch.lock()->pressedItems, (std::vector<int>{0}));
  EXPECT_EQ(watch.lock()->draggedNodes.size(), 1u);
  list->finish();
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(list->delegate(), nullptr);

  // The usual owner: a screen that holds its list and is its delegate.
  struct OwningDelegate : RecordingDelegate {
    std::shared_ptr<framework::widgets::ScrollList> owned;
  };
  auto owner = std::make_shared<OwningDelegate>();
  owner->owned = framework::widgets::ScrollList::initWithArray(spriteEntries(3), phone());
  owner->owned->setDelegate(owner);
  std::weak_ptr<OwningDelegate> ownerWatch = owner;
  std::weak_ptr<framework::widgets::ScrollList> listWatch = owner->owned;
  owner->owned->finish();
  owner.reset();
  EXPECT_TRUE(ownerWatch.expired());
  EXPECT_TRUE(listWatch.expired());
}

// Made only through its factories: a list made any other way could not keep itself alive while it calls out.
static_assert(!std::is_constructible_v<framework::widgets::ScrollList, const device::GuiManager&>);
static_assert(!std::is_default_constructible_v<framework::widgets::ScrollList>);

}  // namespace
