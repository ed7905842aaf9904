/*
 * Runs the game layer for each test on a headless shell and drives it directly. The shell opens
 * for every suite, while the assets and the new game load once per process. Each test builds a
 * fresh scene holding a GameProbe and a RecordedReports. The helpers then step the director frame
 * by frame, hand touches straight to the layer and add traps to its list. TearDown ends the
 * director and waits for pending saves, so the next test starts from the same profile.
 */
#include "game/game_fixture.h"

#include "data/asset_manager.h"
#include "engine/director.h"
#include "game/game_assets.h"
#include "profile/game_manager.h"
#include "shell/shell.h"
#include "support/main_queue_wait.h"

#ifndef ZORPA_GAME_TEST_DEVICE
#define ZORPA_GAME_TEST_DEVICE "phone"
#endif

void GameTest::SetUpTestSuite() {
  ASSERT_TRUE(shell::Shell::instance().openHeadless(*os::deviceProfileNamed(ZORPA_GAME_TEST_DEVICE)));
  // The static flag survives across suites, so later suites reopen the shell but skip reloading
  // the assets and the new game.
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  loadGameAssets();
  profile::GameManager::instance().setupNewGame();
}

void GameTest::SetUp() {
  profile::GameManager::instance().localPlayer()->runBefore = true;
  scene = engine::Scene::create();
  game = std::make_shared<GameProbe>();
  game->init();
  reports = std::make_shared<RecordedReports>();
  game->setTracking(reports);
  scene->addChild(game);
  engine::Director::instance().runWithScene(scene);
  // One frame of zero time runs the new scene in before any test steps it.
  engine::Director::instance().mainLoop(0);
}

void GameTest::TearDown() {
  engine::Director::instance().end();
  engine::Director::instance().mainLoop(0);
  // A save this test started lands here, not in the next test's profile.
  testing_support::settle();
}

float GameTest::W() const { return engine::Director::instance().winSize().width; }

void GameTest::frames(int count, float dt) {
  for (int i = 0; i < count; ++i) engine::Director::instance().mainLoop(dt);
}

void GameTest::touchBegan(float x, int id) {
  engine::Touch touch;
  touch.id = id;
  // All three locations are the same point, so the touch has not moved.
  touch.location = touch.startLocation = touch.previousLocation = {x, 240};
  game->touchBegan(touch);
}

void GameTest::touchEnded(float x, int id) {
  engine::Touch touch;
  touch.id = id;
  touch.location = touch.startLocation = touch.previousLocation = {x, 240};
  game->touchEnded(touch);
}

void GameTest::startQuietRun(int facing) {
  tap(facing == data::DirectionLeft ? W() / 4 : W() * 3 / 4);
  ASSERT_EQ(game->_state, game::GameStatePlaying);
  // With the shooters gone, the only traps in flight are the ones the test launches itself.
  game->_trapShooters.clear();
  // The first run starts the run music, and the wait for it makes the next frame's time zero: let it pass.
  if (engine::Director::instance().nextDeltaTimeZero()) frames(1);
}

std::shared_ptr<data::TrapType> GameTest::kind(const std::string& name) {
  for (const auto& candidate : data::AssetManager::instance().traps())
    if (candidate->name == name) return candidate;
  // An unknown name fails the test without stopping it and yields null.
  ADD_FAILURE() << "no trap kind " << name;
  return nullptr;
}

std::shared_ptr<data::TrapSprite> GameTest::launch(const std::string& kindName, engine::Vec2 position, float speedX) {
  auto trap = kind(kindName)->createSprite();
  trap->speedX = speedX;
  // Every motion but the horizontal speed is zeroed, so the trap flies straight and level at
  // speedX.
  trap->speedY = trap->gravity = trap->horizontalGravity = trap->rotSpeed = 0;
  trap->setRotation(0);
  trap->setPosition(position);
  game->_gameParallax->addChild(trap, 10);
  game->_traps.push_back(trap);
  return trap;
}
