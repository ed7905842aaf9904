/*
 * Tests the touch routing of menu sub-windows: a point-in-rectangle check, a router, and two
 * geometry helpers. The router hands a touch to the first listed area containing its start, then
 * keeps sending moves and ends there. RecordingArea logs each callback into a shared vector, so
 * the tests can check which area got which call and in what order. The router's touchBegan returns
 * an optional: empty when no area took the touch, otherwise the area's own answer.
 */
#include "framework/menu/subwindow_with_touch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/node.h"

namespace {

// Records every call it gets, with a chosen answer to touchBegan.
class RecordingArea : public framework::menu::SubWindowWithTouch {
 public:
  // The calls vector is borrowed, not owned, so it must outlive the area.
  RecordingArea(std::string name, engine::Rect area, bool keeps, std::vector<std::string>* calls)
      : name_(std::move(name)), keeps_(keeps), calls_(calls) {
    // Sets the rectangle the router tests the touch start against.
    setTouchArea(area);
  }
  // This answer is what the router hands back inside its optional.
  bool touchBegan(engine::Point) override {
    calls_->push_back(name_ + " began");
    return keeps_;
  }
  void touchMoved(engine::Point) override { calls_->push_back(name_ + " moved"); }
  void touchEnded(engine::Point) override { calls_->push_back(name_ + " ended"); }

 private:
  std::string name_;
  bool keeps_;
  std::vector<std::string>* calls_;
};

// Rect is x, y, width, height, so the area covers 10 to 40 across and 20 to 60 up, with lower
// edges inside and upper edges outside.
TEST(TouchAreaRectTest, LowerEdgesInsideUpperEdgesOutside) {
  const engine::Rect area{10, 20, 30, 40};
  struct Case {
    engine::Point p;
    bool inside;
  } cases[] = {
      {{10, 20}, true},  {{25, 40}, true},    {{39.9f, 59.9f}, true}, {{40, 30}, false},
      {{20, 60}, false}, {{9.9f, 30}, false}, {{20, 19.9f}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(framework::menu::touchAreaContainsPoint(area, c.p), c.inside) << c.p.x << "," << c.p.y;
  }
  EXPECT_FALSE(framework::menu::touchAreaContainsPoint({10, 10, 0, 5}, {10, 12})) << "zero width holds nothing";
  // With width and height -5 the area runs from 5 to 10 on each axis, so 7,7 falls inside.
  EXPECT_TRUE(framework::menu::touchAreaContainsPoint({10, 10, -5, -5}, {7, 7})) << "negative sizes span backwards";
}

TEST(TouchAreaRouterTest, FirstAreaInListTakesTheTouchAndKeepsItToTheEnd) {
  std::vector<std::string> calls;
  auto first = std::make_shared<RecordingArea>("first", engine::Rect{0, 0, 100, 100}, true, &calls);
  auto second = std::make_shared<RecordingArea>("second", engine::Rect{50, 50, 100, 100}, true, &calls);
  std::vector<std::shared_ptr<framework::menu::SubWindowWithTouch>> areas{first, second};
  framework::menu::TouchAreaRouter router;

  // The point 60,60 lies in both areas, and the first one in the list takes it.
  auto answer = router.touchBegan(areas, {60, 60});
  ASSERT_TRUE(answer.has_value());
  EXPECT_TRUE(*answer);
  EXPECT_TRUE(router.touchMoved({140, 140}));  // moved out of the first area: still its touch
  EXPECT_TRUE(router.touchEnded({140, 140}));
  EXPECT_EQ(calls, (std::vector<std::string>{"first began", "first moved", "first ended"}));
  // The owner is still set after touchEnded, which is why the later tests look at what the next
  // touchBegan does to it.
  EXPECT_EQ(router.currentArea(), first) << "the current area is kept after the touch ends";

  calls.clear();
  // The point 120,120 lies only in the second area, so the first one gets no call at all.
  EXPECT_TRUE(router.touchBegan(areas, {120, 120}).has_value());
  EXPECT_EQ(calls, (std::vector<std::string>{"second began"}));
}

TEST(TouchAreaRouterTest, TouchBegunOutsideStaysTheOwnersWhenItMovesIn) {
  std::vector<std::string> calls;
  auto area = std::make_shared<RecordingArea>("area", engine::Rect{0, 0, 50, 50}, true, &calls);
  std::vector<std::shared_ptr<framework::menu::SubWindowWithTouch>> areas{area};
  framework::menu::TouchAreaRouter router;
  router.setCurrentArea(area);  // left over from an earlier touch

  // A start outside every area clears the leftover owner, so later moves and ends go nowhere even
  // when they land inside the area.
  EXPECT_FALSE(router.touchBegan(areas, {80, 80}).has_value());
  EXPECT_EQ(router.currentArea(), nullptr);
  EXPECT_FALSE(router.touchMoved({10, 10}));
  EXPECT_FALSE(router.touchEnded({10, 10}));
  EXPECT_TRUE(calls.empty());
}

// The base SubWindowWithTouch answers false to touchBegan, yet the router still reports that an
// area took the touch.
TEST(TouchAreaRouterTest, BaseAreaSwallowsTheTouchAndAnswersNo) {
  auto area = std::make_shared<framework::menu::SubWindowWithTouch>();
  area->setTouchArea({0, 0, 10, 10});
  framework::menu::TouchAreaRouter router;
  auto answer = router.touchBegan({area}, {5, 5});
  ASSERT_TRUE(answer.has_value()) << "the owner must skip its own handling";
  EXPECT_FALSE(*answer);
}

TEST(TouchAreaGeometryTest, AbsolutePositionSumsOriginsUpTheParents) {
  auto root = engine::Node::create();
  auto child = engine::Node::create();
  auto grandchild = engine::Node::create();
  root->setPosition(100, 50);
  child->setPosition(10, 20);
  grandchild->setPosition(1, 2);
  root->addChild(child);
  child->addChild(grandchild);
  // 111 is 100+10+1 and 72 is 50+20+2; a null node gives the origin.
  EXPECT_EQ(framework::menu::absolutePositionOfNode(grandchild.get()), (engine::Point{111, 72}));
  EXPECT_EQ(framework::menu::absolutePositionOfNode(nullptr), (engine::Point{0, 0}));

  // A sized node counts from its box's corner, not its anchor.
  auto box = engine::Node::create();
  box->setContentSize({20, 10});
  box->setAnchorPoint({0.5f, 0.5f});
  box->setPosition(30, 30);
  root->addChild(box);
  // The corner is the position less anchor times size: 30-10 = 20 and 30-5 = 25, plus the root's
  // 100,50 gives 120,75.
  EXPECT_EQ(framework::menu::absolutePositionOfNode(box.get()), (engine::Point{120, 75}));
}

TEST(TouchAreaGeometryTest, PointDistanceSquared) {
  // A 3-4-5 triangle gives a squared distance of 25, with no square root taken.
  EXPECT_FLOAT_EQ(framework::menu::pointDistanceSquared({0, 0}, {3, 4}), 25);
  EXPECT_FLOAT_EQ(framework::menu::pointDistanceSquared({-1, 2}, {-1, 2}), 0);
}

}  // namespace
