#include "app/startup_loading_layer.h"

#include <algorithm>

#include "app/app_controller.h"
#include "audio/audio_manager.h"
#include "data/asset_manager.h"
#include "engine/director.h"
#include "engine/sprite.h"
#include "os/localized_strings.h"
#include "os/main_queue.h"
#include "profile/game_manager.h"
#include "profile/tracking_manager.h"

namespace app {

namespace {
// The dot counter lives as long as the process: one loading screen ever exists.
int dotCounter = 0;
}  // namespace

std::shared_ptr<engine::Scene> StartupLoadingLayer::scene(SceneFactory gameScene) {
  auto scene = engine::Scene::create();
  auto layer = std::make_shared<StartupLoadingLayer>(std::move(gameScene));
  layer->init();
  scene->addChild(layer);
  return scene;
}

StartupLoadingLayer::StartupLoadingLayer(SceneFactory gameScene) : gameScene_(std::move(gameScene)) {}

void StartupLoadingLayer::init() {
  loadingDone_ = false;
  // The operation keeps the layer alive until it has finished.
  auto self = std::static_pointer_cast<StartupLoadingLayer>(shared_from_this());
  AppController::threadOperation([self] { self->dataLoading(); });
  // Shaders compile on the main thread, where the GL context is, while loading already runs.
  data::AssetManager::instance().loadShaders();
}

void StartupLoadingLayer::onEnter() {
  nodes::BasicLayer::onEnter();
  const float r = _ipadRatio;
  const float S = std::min(_windowSize.width, _windowSize.height);
  const float L = std::max(_windowSize.width, _windowSize.height);

  if (auto splash = engine::Sprite::create("Default.png")) {
    splash->setPosition(S / 2, L / 2 + 10 * r);
    addChild(splash);
  }
  loadingString_ = os::localizedString("loading_screen");
  infoLabel_ = engine::LabelTTF::create(loadingString_, "Gomo", 24 * r, engine::Size{200 * r, 50 * r},
                                        engine::TextAlignment::Left);
  infoLabel_->setColor({255, 204, 102});
  // Centre the text without dots, so the dots grow to the right without moving it.
  engine::TextLayout unwrapped;
  unwrapped.fontName = "Gomo";
  unwrapped.fontSize = infoLabel_->fontSize();
  const float T = engine::FontLibrary::instance().measureText(infoLabel_->string(), unwrapped).width;
  infoLabel_->setAnchorPoint({0, 0.5f});
  infoLabel_->setPosition(S / 2 - T / 2, L / 2 - 70 * r);
  addChild(infoLabel_);

  timer_ = 0;
  scheduleUpdate();
}

void StartupLoadingLayer::update(float dt) {
  if (timer_ > 0.3f) {
    if (dotCounter > 2) {
      infoLabel_->setString(loadingString_);
      dotCounter = 0;
    } else {
      infoLabel_->setString(infoLabel_->string() + ".");
      ++dotCounter;
    }
    timer_ = 0;
  }
  timer_ += dt;
  if (loadingDone_) {
    runGame();
    unscheduleUpdate();
  }
}

void StartupLoadingLayer::dataLoading() {
  data::AssetManager& assets = data::AssetManager::instance();
  profile::GameManager& game = profile::GameManager::instance();
  audio::AudioManager& audio = audio::AudioManager::instance();

  game.setupNewGame();
  // The catalogue must exist before a saved profile is decoded: decoding writes progress into it.
  assets.loadAchievements();
  game.loadGame("zorpa");
  assets.loadSoundEffects();
  audio.initOpenAL();
  audio.loadAudioEffects();
  profile::TrackingManager::instance().authenticateLocalUser();
  assets.loadGeneralData();
  assets.registerGameAtlases();

  auto self = std::static_pointer_cast<StartupLoadingLayer>(shared_from_this());
  os::MainQueue::instance().performAndWait([self] { self->loadingDone(); });
}

void StartupLoadingLayer::loadingDone() { loadingDone_ = true; }

void StartupLoadingLayer::runGame() {
  if (auto next = gameScene_ ? gameScene_() : nullptr) engine::Director::instance().replaceScene(next);
}

}  // namespace app
