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

StartupLoadingLayer::StartupLoadingLayer(SceneFactory gameScene) : _gameScene(std::move(gameScene)) {}

void StartupLoadingLayer::init() {
  _loadingDone = false;
  // The operation keeps the layer alive until it has finished.
  auto self = std::static_pointer_cast<StartupLoadingLayer>(shared_from_this());
  AppController::threadOperation([self] { self->dataLoading(); });
  // Shaders compile on the main thread, where the GL context is, while loading already runs.
  AssetManager::instance().loadShaders();
}

void StartupLoadingLayer::onEnter() {
  BasicLayer::onEnter();
  const float r = _ipadRatio;
  const float S = std::min(_windowSize.width, _windowSize.height);
  const float L = std::max(_windowSize.width, _windowSize.height);

  if (auto splash = engine::Sprite::create("Default.png")) {
    splash->setPosition(S / 2, L / 2 + 10 * r);
    addChild(splash);
  }
  _loadingString = os::localizedString("loading_screen");
  _infoLabel = engine::LabelTTF::create(_loadingString, "Gomo", 24 * r, engine::Size{200 * r, 50 * r},
                                        engine::TextAlignment::Left);
  _infoLabel->setColor({255, 204, 102});
  // Centre the text without dots, so the dots grow to the right without moving it.
  engine::TextLayout unwrapped;
  unwrapped.fontName = "Gomo";
  unwrapped.fontSize = _infoLabel->fontSize();
  const float T = engine::FontLibrary::instance().measureText(_infoLabel->string(), unwrapped).width;
  _infoLabel->setAnchorPoint({0, 0.5f});
  _infoLabel->setPosition(S / 2 - T / 2, L / 2 - 70 * r);
  addChild(_infoLabel);

  _timer = 0;
  scheduleUpdate();
}

void StartupLoadingLayer::update(float dt) {
  if (_timer > 0.3f) {
    if (dotCounter > 2) {
      _infoLabel->setString(_loadingString);
      dotCounter = 0;
    } else {
      _infoLabel->setString(_infoLabel->string() + ".");
      ++dotCounter;
    }
    _timer = 0;
  }
  _timer += dt;
  if (_loadingDone) {
    runGame();
    unscheduleUpdate();
  }
}

void StartupLoadingLayer::dataLoading() {
  AssetManager& assets = AssetManager::instance();
  GameManager& game = GameManager::instance();
  AudioManager& audio = AudioManager::instance();

  game.setupNewGame();
  // The catalogue must exist before a saved profile is decoded: decoding writes progress into it.
  assets.loadAchievements();
  game.loadGame("zorpa");
  assets.loadSoundEffects();
  audio.initOpenAL();
  audio.loadAudioEffects();
  TrackingManager::instance().authenticateLocalUser();
  assets.loadGeneralData();
  assets.registerGameAtlases();

  auto self = std::static_pointer_cast<StartupLoadingLayer>(shared_from_this());
  os::MainQueue::instance().performAndWait([self] { self->loadingDone(); });
}

void StartupLoadingLayer::loadingDone() { _loadingDone = true; }

void StartupLoadingLayer::runGame() {
  if (auto next = _gameScene ? _gameScene() : nullptr) engine::Director::instance().replaceScene(next);
}
