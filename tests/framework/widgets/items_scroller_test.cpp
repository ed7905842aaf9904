// The items scroller: layout, taps and selection reports, dragging, the glide and the spring back, touch
// swallowing. Frames are stepped through the director with a fixed dt; the scroller's clock is the test's.
#include "framework/widgets/items_scroller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine_fixture.h"
#include "engine/menu.h"
#include "shell/touch.h"
#include "support/log_capture.h"

namespace {

constexpr float kFrame = 1.0f / 60;

class SelectableItem : public engine::Node, public framework::widgets::ItemsScrollerSelectable {
 public:
  SelectableItem(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
  void setIsSelected(bool selected) override { log_->push_back(name_ + (selected ? " yes" : " no")); }

 private:
  std::string name_;
  std::vector<std::string>* log_;
};

class RecordingDelegate : public framework::widgets::ItemsScrollerDelegate {
 public:
  explicit RecordingDelegate(std::vector<std::string>* log) : log_(log) {}
  void itemsScrollerDidSelectItemIndex(framework::widgets::ItemsScroller&, int32_t index) override {
    log_->push_back("select " + std::to_string(index));
  }
  void itemsScrollerDidUnSelectItemIndex(framework::widgets::ItemsScroller&, int32_t index) override {
    log_->push_back("unselect " + std::to_string(index));
  }

 private:
  std::vector<std::string>* log_;
};

engine::Touch touchAt(float x, float y) {
  engine::Touch touch;
  touch.location = {x, y};
  return touch;
}

// Five selectable items of 50 x 40 in a row, seen through a window of 120 x 40 at (10, 100).
class ItemsScrollerTest : public engine_test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    scroller = make(items(5, {50, 40}), framework::widgets::ItemsScroller::Horizontal, {10, 100, 120, 40});
  }

  std::vector<std::shared_ptr<engine::Node>> items(int count, engine::Size size) {
    std::vector<std::shared_ptr<engine::Node>> nodes;
    for (int i = 0; i < count; ++i) {
      auto item = std::make_shared<SelectableItem>("item" + std::to_string(i), &log);
      item->setContentSize(size);
      nodes.push_back(item);
    }
    return nodes;
  }
  std::shared_ptr<framework::widgets::ItemsScroller> make(const std::vector<std::shared_ptr<engine::Node>>& nodes,
                                                          int32_t orientation, engine::Rect rect) {
    if (scroller) scroller->removeFromParent();
    auto made = framework::widgets::ItemsScroller::itemsScrollerWithItems(nodes, orientation, rect);
    made->setClock([this] { return now; });
    made->setDelegate(delegate);
    scene->addChild(made);
    return made;
  }
  void tap(float x, float y) {
    ASSERT_TRUE(scroller->touchBegan(touchAt(x, y)));
    scroller->touchEnded(touchAt(x, y));
  }
  // A drag from one point to another, a tenth of a second apart, with a frame stepped while the finger is down.
  void drag(engine::Point from, engine::Point to) {
    ASSERT_TRUE(scroller->touchBegan(touchAt(from.x, from.y)));
    now += 0.1;
    scroller->touchMoved(touchAt(to.x, to.y));
    step(kFrame);
  }

  std::vector<std::string> log;
  std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>(&log);
  std::shared_ptr<framework::widgets::ItemsScroller> scroller;
  double now = 0;
};

TEST_F(ItemsScrollerTest, LaysItemsOutFromTheStartOfTheWindow) {
  EXPECT_EQ(scroller->contentSize(), (engine::Size{250, 40}));
  EXPECT_EQ(scroller->position(), (engine::Point{10, 100}));
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(scroller->children()[i]->position(), (engine::Point{50.0f * i, 0}));
    EXPECT_EQ(scroller->children()[i]->parent(), scroller.get());
  }

  testing_support::LogCapture logs;
  scroller = make(items(5, {50, 40}), framework::widgets::ItemsScroller::Vertical, {10, 100, 50, 100});
  EXPECT_EQ(scroller->contentSize(), (engine::Size{50, 200}));
  EXPECT_EQ(scroller->position(), (engine::Point{10, 0})) << "the first item at the top of the window";
  EXPECT_EQ(scroller->children()[0]->position(), (engine::Point{0, 160}));
  EXPECT_EQ(scroller->children()[4]->position(), (engine::Point{0, 0}));
  EXPECT_TRUE(logs.contains("Item 0 offsetY='40.000000'"));
  EXPECT_TRUE(logs.contains("Item 4 offsetY='200.000000'"));

  // The content size comes from the first item alone; each item is placed by its own size.
  auto mixed = items(2, {50, 40});
  mixed[1]->setContentSize({80, 40});
  auto elsewhere = engine::Node::create();
  elsewhere->addChild(mixed[1]);
  scroller = make(mixed, framework::widgets::ItemsScroller::Horizontal, {10, 100, 120, 40});
  EXPECT_EQ(scroller->contentSize(), (engine::Size{100, 40}));
  EXPECT_EQ(mixed[1]->position(), (engine::Point{80, 0}));
  EXPECT_EQ(mixed[1]->parent(), elsewhere.get()) << "a node with a parent is placed but not adopted";
}

TEST_F(ItemsScrollerTest, TapSelectsTheItemUnderItAndUnselectsTheLastOne) {
  tap(85, 110);
  EXPECT_EQ(log, (std::vector<std::string>{"item0 no", "unselect 0", "item1 yes", "select 1"}));
  log.clear();
  EXPECT_FALSE(scroller->touchBegan(touchAt(135, 110))) << "outside the window";
  tap(10 + 119, 139);
  EXPECT_EQ(log, (std::vector<std::string>{"item1 no", "unselect 1", "item2 yes", "select 2"}));
  EXPECT_EQ(scroller->selectedItemIndex(), 2);
}

TEST_F(ItemsScrollerTest, TouchThatMovesBeyondTheTapRadiusSelectsNothing) {
  struct Case {
    float moved;
    bool selects;
  } cases[] = {{5, true}, {6, false}};
  for (const Case& c : cases) {
    SetUp();
    log.clear();
    SCOPED_TRACE(c.moved);
    ASSERT_TRUE(scroller->touchBegan(touchAt(85, 110)));
    scroller->touchMoved(touchAt(85 + c.moved, 110));
    scroller->touchEnded(touchAt(85 + c.moved, 110));
    EXPECT_EQ(!log.empty(), c.selects);
    EXPECT_EQ(scroller->isGliding(), !c.selects);
  }
}

TEST_F(ItemsScrollerTest, ItemsThatCannotShowSelectionAreStillReported) {
  std::vector<std::shared_ptr<engine::Node>> plain{engine::Node::create(), engine::Node::create()};
  for (auto& node : plain) node->setContentSize({50, 40});
  scroller = make(plain, framework::widgets::ItemsScroller::Horizontal, {10, 100, 120, 40});
  tap(75, 110);
  EXPECT_EQ(log, (std::vector<std::string>{"select 1"}));
  log.clear();
  testing_support::LogCapture logs;
  scroller->setSelectedItemIndex(2);
  EXPECT_TRUE(logs.contains("ItemsScroller: no item at index 2"));
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(scroller->selectedItemIndex(), 1);
}

TEST_F(ItemsScrollerTest, TapBelowAShortVerticalListSelectsNothing) {
  // Three items in a window twice as tall: the list hangs from the top, items 0 to 2 downwards.
  scroller = make(items(3, {50, 40}), framework::widgets::ItemsScroller::Vertical, {10, 100, 50, 200});
  ASSERT_EQ(scroller->position(), (engine::Point{10, 180}));
  tap(20, 170);
  EXPECT_TRUE(log.empty());
  tap(20, 275);
  EXPECT_EQ(log.back(), "select 0");
  tap(20, 185);
  EXPECT_EQ(log.back(), "select 2");
}

TEST_F(ItemsScrollerTest, DragFollowsTheFingerThenGlidesAndSpringsBackAtTheEnd) {
  testing_support::LogCapture logs;
  drag({100, 110}, {60, 110});
  EXPECT_EQ(scroller->position(), (engine::Point{-30, 100}));
  // 40 points in 0.35 s (the shortest interval counted) give a multiplier of 1.31 on half the frame's step.
  EXPECT_TRUE(logs.contains("_timeDiff: 0.35, velMul: 1.31"));
  const float velocity = -40 * 0.5f * (1600 / (0.35f * 0.35f) / 10000);
  EXPECT_NEAR(scroller->velocity().x, velocity, 1e-3);
  scroller->touchEnded(touchAt(60, 110));
  ASSERT_TRUE(scroller->isGliding());

  step(kFrame);
  EXPECT_NEAR(scroller->position().x, -30 + velocity * 0.95f, 1e-3);
  int frames = 1;
  while (scroller->isGliding() && frames < 600) {
    step(kFrame);
    ++frames;
  }
  // The far end: the last item's right edge on the window's right edge.
  EXPECT_FLOAT_EQ(scroller->offset().x, -120);
  EXPECT_GT(scroller->velocity().x, 0) << "the velocity turns round at the end";
  for (int i = 0; i < 20; ++i) step(kFrame);
  EXPECT_EQ(scroller->position(), (engine::Point{-120, 100}));
}

TEST_F(ItemsScrollerTest, DraggedPastTheStartItGlidesOneStepAndSpringsBack) {
  drag({100, 110}, {130, 110});
  EXPECT_EQ(scroller->position(), (engine::Point{40, 100}));
  scroller->touchEnded(touchAt(130, 110));
  step(kFrame);
  EXPECT_FALSE(scroller->isGliding());
  EXPECT_EQ(scroller->offset(), (engine::Point{10, 100}));
  for (int i = 0; i < 20; ++i) step(kFrame);
  EXPECT_EQ(scroller->position(), (engine::Point{10, 100}));
}

TEST_F(ItemsScrollerTest, CancelledDragPastAnEndSpringsBackToo) {
  drag({100, 110}, {130, 110});
  scroller->touchCancelled(touchAt(130, 110));
  EXPECT_FALSE(scroller->isDragging());
  for (int i = 0; i < 25; ++i) step(kFrame);
  EXPECT_EQ(scroller->position(), (engine::Point{10, 100}));
}

// A touch taken while the list springs back holds it where it is, and its first move is measured from where this
// touch began, not from where the last one left off.
TEST_F(ItemsScrollerTest, ANewTouchStopsTheSpringBackAndMeasuresItsMovesFromItself) {
  drag({100, 110}, {130, 110});
  scroller->touchEnded(touchAt(130, 110));
  step(kFrame);
  step(kFrame);
  const engine::Point springing = scroller->position();
  ASSERT_GT(springing.x, 10) << "on its way back to the start";
  ASSERT_TRUE(scroller->touchBegan(touchAt(20, 110)));
  for (int i = 0; i < 25; ++i) step(kFrame);
  EXPECT_EQ(scroller->position(), springing);

  testing_support::LogCapture logs;
  now += 0.1;
  scroller->touchMoved(touchAt(22, 110));
  step(kFrame);
  // 2 points in this touch; from the last touch's 130 it would be 108 points and the largest multiplier, 5.
  EXPECT_TRUE(logs.contains("_timeDiff: 0.35, velMul: 1.00")) << testing::PrintToString(logs.lines());
}

TEST_F(ItemsScrollerTest, ShortListSpringsToItsFarEnd) {
  // Two items (100 points) in a window of 120: both ends hold at once, and the far one wins.
  scroller = make(items(2, {50, 40}), framework::widgets::ItemsScroller::Horizontal, {10, 100, 120, 40});
  drag({50, 110}, {40, 110});
  scroller->touchEnded(touchAt(40, 110));
  for (int i = 0; i < 25; ++i) step(kFrame);
  EXPECT_EQ(scroller->position(), (engine::Point{30, 100}));
}

TEST_F(ItemsScrollerTest, TouchStopsTheGlideAndATapThenSelects) {
  drag({100, 110}, {60, 110});
  scroller->touchEnded(touchAt(60, 110));
  step(kFrame);
  step(kFrame);
  ASSERT_TRUE(scroller->isGliding());
  const engine::Point held = scroller->position();
  ASSERT_TRUE(scroller->touchBegan(touchAt(100, 110)));
  step(kFrame);
  EXPECT_EQ(scroller->position(), held);
  log.clear();
  scroller->touchEnded(touchAt(100, 110));
  EXPECT_FALSE(scroller->isGliding());
  for (int i = 0; i < 5; ++i) step(kFrame);
  EXPECT_EQ(scroller->position(), held);
  // The item under the tap in the moved list.
  const int expected = static_cast<int>((100 - held.x) / 50);
  EXPECT_EQ(log.back(), "select " + std::to_string(expected));
}

// Counts the touches that reach it, behind the scroller.
class CountingLayer : public engine::Layer {
 public:
  bool touchBegan(const engine::Touch&) override {
    ++began;
    return true;
  }
  int began = 0;
};

TEST_F(ItemsScrollerTest, SwallowsTheTouchesOfItsWindowAheadOfEveryone) {
  auto behind = std::make_shared<CountingLayer>();
  behind->registerTargetedTouches(engine::Menu::kHandlerPriority, true);
  auto& dispatcher = director().touchDispatcher();
  auto began = [&](float x, float y) {
    engine::Touch touch = touchAt(x, y);
    touch.id = behind->began + 100;
    dispatcher.dispatch(shell::TouchPhase::Began, {touch});
    dispatcher.dispatch(shell::TouchPhase::Ended, {touch});
  };
  began(50, 110);
  EXPECT_EQ(behind->began, 0);
  began(50, 300);
  EXPECT_EQ(behind->began, 1);

  scroller->setIsSwallowTouches(false);
  EXPECT_TRUE(scroller->touchBegan(touchAt(50, 300))) << "without swallowing it takes every touch";
  scroller->touchEnded(touchAt(50, 300));
  began(50, 110);
  EXPECT_EQ(behind->began, 2);
  behind->unregisterTouches();
}

TEST_F(ItemsScrollerTest, HoldsItsDelegateUntilCleanedUpWhichFreesADelegateThatOwnsIt) {
  // A delegate handed only to the scroller still hears every tap.
  std::weak_ptr<RecordingDelegate> watch = delegate;
  delegate.reset();
  ASSERT_FALSE(watch.expired());
  tap(85, 110);
  EXPECT_EQ(log, (std::vector<std::string>{"item0 no", "unselect 0", "item1 yes", "select 1"}));

  // A delegate that owns its scroller: removing the scroller with cleanup breaks the loop.
  struct OwningDelegate : RecordingDelegate {
    using RecordingDelegate::RecordingDelegate;
    std::shared_ptr<framework::widgets::ItemsScroller> owned;
  };
  auto owner = std::make_shared<OwningDelegate>(&log);
  owner->owned = scroller;
  scroller->setDelegate(owner);
  std::weak_ptr<OwningDelegate> ownerWatch = owner;
  std::weak_ptr<framework::widgets::ItemsScroller> scrollerWatch = scroller;
  owner.reset();
  scroller->removeFromParent();
  scroller.reset();
  EXPECT_TRUE(ownerWatch.expired());
  EXPECT_TRUE(scrollerWatch.expired());
}

TEST_F(ItemsScrollerTest, SelectionAfterTheLastSelectedItemWasRemovedUnselectsNothing) {
  scroller->setSelectedItemIndex(2);
  // The removed items stay alive here, so a read of the old slot would find a node to report.
  const std::vector<std::shared_ptr<engine::Node>> removed(scroller->children().begin() + 2,
                                                           scroller->children().end());
  for (const auto& item : removed) scroller->removeChild(item.get(), false);
  ASSERT_EQ(scroller->childrenCount(), 2u);
  log.clear();
  scroller->setSelectedItemIndex(0);
  EXPECT_EQ(log, (std::vector<std::string>{"item0 yes", "select 0"}));
  EXPECT_EQ(scroller->selectedItemIndex(), 0);
}

}  // namespace
