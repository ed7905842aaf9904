// The minigame layer on a tablet (device ratio 2): the introduction and the countdown's clock and digit are
// placed and sized for the device. A process of its own, since the device is chosen once per process.
#include <gtest/gtest.h>

#include "data/asset_manager.h"
#include "device/gui_manager.h"
#include "engine/director.h"
#include "framework/minigame/minigame_layer.h"
#include "nodes/stroked_label.h"
#include "os/device.h"

namespace {

class ClockProbe : public framework::minigame::MiniGameLayer {
 public:
  engine::Sprite* clock() const { return _timerSprite.get(); }
  engine::Sprite* digit() const { return _timeNumberSprite.get(); }
};

class MiniGameLayerTabletTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    os::setCurrentDevice(*os::deviceProfileNamed("tablet"));
    engine::Director::instance().setWinSize(engine::Size{768, 1024});
  }
  void SetUp() override {
    ASSERT_FLOAT_EQ(device::GuiManager::instance().ipadRatio(), 2);
    auto sharedType = std::make_shared<framework::minigame::MiniGameType>();
    sharedType->name = "shared";
    auto shared = std::make_shared<framework::minigame::MiniGame>();
    shared->setType(sharedType);
    data::AssetManager::instance().setSharedMinigameAssets(shared);
  }
  void TearDown() override { data::AssetManager::instance().setSharedMinigameAssets(nullptr); }
};

TEST_F(MiniGameLayerTabletTest, IntroductionAndCountdownAreLaidOutForTheDevice) {
  ClockProbe layer;
  layer.showIntroTextWithString("Go!");
  const auto intro = std::dynamic_pointer_cast<nodes::StrokedLabel>(
      layer.getChildByTag(framework::minigame::MiniGameLayer::kIntroTag));
  ASSERT_TRUE(intro);
  EXPECT_FLOAT_EQ(intro->fontSize(), 80);
  EXPECT_EQ(intro->dimensions(), (engine::Size{500, 1000}));
  EXPECT_EQ(intro->outlineSize(), 8);
  EXPECT_EQ(intro->position(), (engine::Point{384, 1024 * 0.55f}));

  layer.enableTimer();
  ASSERT_TRUE(layer.clock());
  EXPECT_EQ(layer.clock()->position(), (engine::Point{768 - 40, 184}));
  EXPECT_EQ(layer.digit()->position(), (engine::Point{768 - 80, 280}));
}

}  // namespace
