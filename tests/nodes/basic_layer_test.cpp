// The base layer's touch registration across the stage, and the window values it keeps.
#include "nodes/basic_layer.h"

#include <gtest/gtest.h>

#include "device/gui_manager.h"
#include "engine/director.h"

namespace {

using engine::Director;

// A layer that asks for touches from its constructor, as the game's layers do, and counts what it hears.
class TouchLayer : public nodes::BasicLayer {
 public:
  explicit TouchLayer(bool wantTouches = true) {
    if (wantTouches) enableTouch();
  }
  bool touchBegan(const engine::Touch&) override {
    ++began;
    return true;
  }
  void touchEnded(const engine::Touch&) override { ++ended; }
  int began = 0, ended = 0;
  using nodes::BasicLayer::_ipadRatio;
  using nodes::BasicLayer::_windowSize;
};

// A menu-like handler ahead of the layers: claims and swallows the touches in its rectangle.
class Blocker : public engine::TargetedTouchDelegate {
 public:
  bool touchBegan(const engine::Touch& touch) override { return area.containsPoint(touch.location); }
  engine::Rect area{0, 0, 50, 50};
};

// A touch at a GL point (origin bottom-left), sent in as the window reports it (origin top-left).
void tap(float x, float y) {
  const float height = Director::instance().winSize().height;
  const shell::Touch touch{1, x, height - y, x, height - y};
  Director::instance().handleTouches(shell::TouchPhase::Began, {touch});
  Director::instance().handleTouches(shell::TouchPhase::Ended, {touch});
}

class BasicLayerTest : public ::testing::Test {
 protected:
  void TearDown() override { Director::instance().touchDispatcher().removeAllDelegates(); }
};

TEST_F(BasicLayerTest, KeepsWindowSizeAndRatioFromCreation) {
  auto layer = std::make_shared<TouchLayer>(false);
  EXPECT_EQ(layer->_windowSize, Director::instance().winSize());
  EXPECT_EQ(layer->_ipadRatio, device::GuiManager::instance().ipadRatio());
  EXPECT_EQ(layer->touchStatus(), 0);
  layer->onEnter();
  EXPECT_FALSE(Director::instance().touchDispatcher().isRegistered(layer.get()));
  layer->onExit();
}

TEST_F(BasicLayerTest, RegistrationFollowsTheStage) {
  auto layer = std::make_shared<TouchLayer>();
  EXPECT_EQ(layer->touchStatus(), 1);
  layer->onEnter();
  EXPECT_EQ(layer->touchStatus(), 2);
  layer->enableTouch();  // a second call registers nothing more
  tap(100, 100);
  EXPECT_EQ(layer->began, 1);

  layer->onExit();
  EXPECT_EQ(layer->touchStatus(), 1);
  tap(100, 100);
  EXPECT_EQ(layer->began, 1);

  layer->onEnter();
  EXPECT_EQ(layer->touchStatus(), 2);
  tap(100, 100);
  EXPECT_EQ(layer->began, 2);
  EXPECT_EQ(layer->ended, 2);
}

TEST_F(BasicLayerTest, EnableTouchOnAnOwnedLayerRegistersAtOnce) {
  auto layer = std::make_shared<TouchLayer>(false);
  layer->enableTouch();
  EXPECT_EQ(layer->touchStatus(), 2);
  EXPECT_TRUE(Director::instance().touchDispatcher().isRegistered(layer.get()));
}

TEST_F(BasicLayerTest, MenusAheadSwallowTheirTouchesAndLayersShareTheRest) {
  auto blocker = std::make_shared<Blocker>();
  Director::instance().touchDispatcher().addTargetedDelegate(blocker, -128, true);
  auto first = std::make_shared<TouchLayer>();
  auto second = std::make_shared<TouchLayer>();
  first->onEnter();
  second->onEnter();
  tap(10, 10);  // inside the blocker's area
  EXPECT_EQ(first->began, 0);
  EXPECT_EQ(second->began, 0);
  tap(200, 200);  // outside: both layers hear it, since neither swallows
  EXPECT_EQ(first->began, 1);
  EXPECT_EQ(second->began, 1);
}

}  // namespace
