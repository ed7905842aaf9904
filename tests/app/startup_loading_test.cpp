// The loading scene on the real engine with a headless GL context: the dots, the loading operation and the
// hand-over to the game scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/startup_loading_layer.h"
#include "audio/audio_manager.h"
#include "data/asset_manager.h"
#include "engine/director.h"
#include "engine/gl_renderer.h"
#include "os/background_work.h"
#include "profile/game_manager.h"
#include "shell/shell.h"

namespace {

class StartupLoading : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(shell::Shell::instance().openHeadless(*os::deviceProfileNamed("phone"))); }
  void SetUp() override { engine::Director::instance().setRenderer(&renderer_); }
  void TearDown() override {
    finishLoading();
    engine::Director::instance().end();
    engine::Director::instance().mainLoop(0);
    engine::Director::instance().setRenderer(nullptr);
  }
  // The loading operation runs on a background thread that outlives the test: it must have finished before the
  // process tears down the services it uses.
  void finishLoading() {
    if (!loading_) return;
    engine::Director& director = engine::Director::instance();
    for (int frame = 0; frame < 2000 && !loading_->isLoadingDone(); ++frame) {
      director.mainLoop(1.0 / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(loading_->isLoadingDone());
    os::BackgroundWork::waitUntilSettled();
  }
  engine::GLRenderer renderer_;
  std::shared_ptr<app::StartupLoadingLayer> loading_;
};

std::shared_ptr<app::StartupLoadingLayer> loadingLayerOf(const std::shared_ptr<engine::Scene>& scene) {
  return std::dynamic_pointer_cast<app::StartupLoadingLayer>(scene->children().front());
}

}  // namespace

TEST_F(StartupLoading, LoadsEverythingThenHandsOverOnTheNextUpdate) {
  auto gameScene = engine::Scene::create();
  int built = 0;
  // The game scene may play any sound from its first frame on.
  bool soundsReadyForTheGame = false;
  auto scene = app::StartupLoadingLayer::scene([&] {
    ++built;
    audio::AudioManager& audio = audio::AudioManager::instance();
    soundsReadyForTheGame = audio.effectsLoaded() && audio.active();
    return gameScene;
  });
  auto layer = loading_ = loadingLayerOf(scene);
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
  EXPECT_TRUE(soundsReadyForTheGame) << "the device opens and the sounds load before loading is done";

  data::AssetManager& assets = data::AssetManager::instance();
  for (auto flag : {data::AssetManager::LoadFlag::shaders, data::AssetManager::LoadFlag::achievements,
                    data::AssetManager::LoadFlag::soundEffects, data::AssetManager::LoadFlag::traps})
    EXPECT_TRUE(assets.isLoaded(flag));
  EXPECT_FALSE(assets.traps().empty());
  EXPECT_FALSE(assets.achievements().empty());
  EXPECT_TRUE(profile::GameManager::instance().localPlayer());
}

TEST_F(StartupLoading, TextGainsADotEveryThirdOfASecondAndStartsOverAfterThree) {
  auto scene = app::StartupLoadingLayer::scene([] { return engine::Scene::create(); });
  auto layer = loading_ = loadingLayerOf(scene);
  engine::Director& director = engine::Director::instance();
  director.runWithScene(scene);
  director.mainLoop(0);  // the scene enters the stage
  ASSERT_TRUE(layer->infoLabel());
  const std::string text = layer->infoLabel()->string();

  // The scene's own tick, in steps of 0.15 s: the gathered time reads exactly 0.3 at the third tick, which is
  // not yet more than 0.3, so the first step comes at the fourth tick and then every third one. A step after
  // 0.2 s, or at 0.3 s itself, would come every second tick.
  std::vector<int> stepTicks;
  std::vector<std::string> shown;
  for (int tick = 1; tick <= 36; ++tick) {
    const std::string before = layer->infoLabel()->string();
    layer->update(0.15f);
    if (layer->infoLabel()->string() != before) {
      stepTicks.push_back(tick);
      shown.push_back(layer->infoLabel()->string());
    }
  }
  // A first step that starts over from the text without dots shows nothing (the dot counter lives as long as
  // the process); every other step shows.
  ASSERT_GE(stepTicks.size(), 10u);
  EXPECT_TRUE(stepTicks.front() == 4 || stepTicks.front() == 7) << stepTicks.front();
  for (size_t i = 1; i < stepTicks.size(); ++i) EXPECT_EQ(stepTicks[i] - stepTicks[i - 1], 3) << stepTicks[i];

  // The first cycle may be cut short; once the text has started over, the dots come one by one up to three,
  // and then it starts over again.
  const auto restart = std::find(shown.begin(), shown.end(), text);
  ASSERT_LE(restart - shown.begin(), 3);
  const std::vector<std::string> cycle(restart, restart + 5);
  EXPECT_EQ(cycle, (std::vector<std::string>{text, text + ".", text + "..", text + "...", text}));
}
