// The loading scene on the real engine with a headless GL context: the dots, the loading operation and the
// hand-over to the game scene.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/startup_loading_layer.h"
#include "data/asset_manager.h"
#include "engine/director.h"
#include "engine/gl_renderer.h"
#include "platform/shell.h"
#include "profile/game_manager.h"

namespace {

class StartupLoading : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(platform::Shell::instance().openHeadless(*platform::deviceProfileNamed("phone"))); }
  void SetUp() override { engine::Director::instance().setRenderer(&renderer_); }
  void TearDown() override {
    engine::Director::instance().end();
    engine::Director::instance().mainLoop(0);
    engine::Director::instance().setRenderer(nullptr);
  }
  engine::GLRenderer renderer_;
};

std::shared_ptr<StartupLoadingLayer> loadingLayerOf(const std::shared_ptr<engine::Scene>& scene) {
  return std::dynamic_pointer_cast<StartupLoadingLayer>(scene->children().front());
}

}  // namespace

TEST_F(StartupLoading, LoadsEverythingThenHandsOverOnTheNextUpdate) {
  auto gameScene = engine::Scene::create();
  int built = 0;
  auto scene = StartupLoadingLayer::scene([&] {
    ++built;
    return gameScene;
  });
  auto layer = loadingLayerOf(scene);
  ASSERT_TRUE(layer);
  engine::Director& director = engine::Director::instance();
  director.runWithScene(scene);

  // Frames run while the loading thread works; it finishes by performing on the main thread, which the
  // frame step drains.
  for (int frame = 0; frame < 2000 && director.runningScene() != gameScene; ++frame) {
    director.mainLoop(1.0 / 60);
    if (!layer->isLoadingDone()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(director.runningScene(), gameScene);
  EXPECT_EQ(built, 1);

  AssetManager& assets = AssetManager::instance();
  for (auto flag : {AssetManager::LoadFlag::shaders, AssetManager::LoadFlag::achievements,
                    AssetManager::LoadFlag::soundEffects, AssetManager::LoadFlag::traps})
    EXPECT_TRUE(assets.isLoaded(flag));
  EXPECT_FALSE(assets.traps().empty());
  EXPECT_FALSE(assets.achievements().empty());
  EXPECT_TRUE(GameManager::instance().localPlayer());
}

TEST_F(StartupLoading, TextGainsADotEveryThirdOfASecondAndStartsOverAfterThree) {
  auto scene = StartupLoadingLayer::scene([] { return nullptr; });
  auto layer = loadingLayerOf(scene);
  engine::Director& director = engine::Director::instance();
  director.runWithScene(scene);
  director.mainLoop(0);  // the scene enters the stage
  ASSERT_TRUE(layer->infoLabel());
  const std::string text = layer->infoLabel()->string();
  std::vector<std::string> seen;
  // 0.1 s frames: a step happens on the first frame after more than 0.3 s gathered.
  // 40 frames hold at least eight steps, so at least one whole cycle.
  for (int frame = 0; frame < 40; ++frame) {
    layer->update(0.1f);
    if (seen.empty() || seen.back() != layer->infoLabel()->string()) seen.push_back(layer->infoLabel()->string());
  }
  // The dot counter lives as long as the process, so the first cycle may be cut short; every step adds a
  // dot or starts over, never beyond three dots, and a whole cycle shows.
  ASSERT_GE(seen.size(), 8u);
  bool wholeCycle = false;
  for (size_t i = 1; i < seen.size(); ++i) {
    if (seen[i] != text) {
      EXPECT_EQ(seen[i], seen[i - 1] + ".");
    }
    EXPECT_LE(seen[i].size(), text.size() + 3);
    if (seen[i - 1] == text + "..." && seen[i] == text) wholeCycle = true;
  }
  EXPECT_TRUE(wholeCycle);
}
