// The score, the difficulty level it sets and the retuning of the shooters, and what pick-ups do.
#include "data/asset_manager.h"
#include "engine/sprite_frame_cache.h"
#include "game/game_fixture.h"

TEST_F(GameTest, LevelIsTheScoreInFiftiesButAtLeastOne) {
  const std::pair<int, int> levels[] = {{0, 1}, {99, 1}, {100, 2}, {149, 2}, {150, 3}, {1000, 20}, {-1, 1}};
  for (auto [score, level] : levels) {
    game->setScore(score, false);
    EXPECT_EQ(game->_currentDifficulty, level) << "score " << score;
  }
}

TEST_F(GameTest, PointsPulseTheScoreLabelFromTwoPointsOn) {
  startQuietRun();
  const std::pair<int, float> pulses[] = {{1, 1.0f}, {2, 1.1f}, {10, 1.5f}, {20, 2.0f}, {40, 2.0f}};
  for (auto [points, scale] : pulses) {
    game->addScore(points);
    EXPECT_FLOAT_EQ(game->_scoreLabel->scale(), scale) << points << " points";
  }
  frames(7);
  EXPECT_FLOAT_EQ(game->_scoreLabel->scale(), 1.0f);
  EXPECT_EQ(game->_scoreLabel->string(), "73");
}

TEST_F(GameTest, CrossingALevelRetunesTheShootersWithTheScoreReached) {
  startQuietRun();
  game->createInitialTraps();
  game->setScore(0, true);
  for (const auto& shooter : game->_trapShooters) {
    EXPECT_FLOAT_EQ(shooter->speedIncrease, 0);
    EXPECT_FLOAT_EQ(shooter->meanTime, 2);
  }
  // At level 1 only the lowest band gets the shuriken.
  EXPECT_EQ(game->_trapShooters[0]->types.size(), 1u);
  EXPECT_TRUE(game->_trapShooters[1]->types.empty());

  game->setScore(98, false);
  game->addScore(5);
  EXPECT_NEAR(game->_trapShooters[0]->speedIncrease, 170.0f * 103 / 7000, 1e-3);
  EXPECT_NEAR(game->_trapShooters[0]->meanTime, 2 - 1.2f * 103 / 7000, 1e-4);
  EXPECT_FLOAT_EQ(game->_sequenceShooter->meanTime, game->_trapShooters[0]->meanTime);
  game->addScore(5);  // same level: nothing changes
  EXPECT_NEAR(game->_trapShooters[0]->speedIncrease, 170.0f * 103 / 7000, 1e-3);
  // The kunai (band 130..330) joins the two lowest shooters; kinds are never added twice or taken away.
  EXPECT_EQ(game->_trapShooters[0]->types.size(), 2u);
  EXPECT_EQ(game->_trapShooters[1]->types.size(), 1u);
  for (const auto& shooter : game->_trapShooters)
    for (const auto& kind : shooter->types) EXPECT_FALSE(kind->collectible);

  game->setScore(7000, false);
  EXPECT_FLOAT_EQ(game->_trapShooters[3]->meanTime, 0.8f);
  EXPECT_FLOAT_EQ(game->_trapShooters[3]->speedIncrease, 170);
  EXPECT_EQ(game->_possibleSequences.size(), data::AssetManager::instance().trapSequences().size());
}

TEST_F(GameTest, KindWhoseBandTouchesAShootersBandAtOneHeightJoinsIt) {
  startQuietRun();
  auto shooter = std::make_shared<data::TrapShooter>();
  shooter->heightMin = 300;
  shooter->heightMax = 400;
  game->_trapShooters = {shooter};
  auto touching = std::make_shared<data::TrapType>();
  touching->heightMin = 400;
  auto below = std::make_shared<data::TrapType>();
  below->heightMax = 299;
  auto kinds = data::AssetManager::instance().traps();
  data::AssetManager::instance().setTraps({touching, below});
  game->setScore(0, true);
  data::AssetManager::instance().setTraps(kinds);
  ASSERT_EQ(shooter->types.size(), 1u);
  EXPECT_EQ(shooter->types[0], touching);
}

TEST_F(GameTest, ScrollFillsTheMeterAndOverdriveOrbStartsTheModeKeepingTheMeter) {
  startQuietRun();
  game->activateCollectible(*kind("RedScroll"));
  EXPECT_FLOAT_EQ(game->_overdriveCounter, 50);
  EXPECT_EQ(game->score(), 10);
  game->_jumpCounter = 5;
  game->activateCollectible(*kind("OverdriveOrb"));
  EXPECT_TRUE(game->_overdriveModeOn);
  EXPECT_FLOAT_EQ(game->_overdriveCounter, 50);
  EXPECT_EQ(game->_jumpCounter, 4) << "the mode gives a jump back";
  EXPECT_EQ(game->score(), 30);
}

TEST_F(GameTest, PickUpWithoutPointsGivesNoBonus) {
  startQuietRun();
  auto plain = std::make_shared<data::TrapType>();
  plain->collectible = true;
  game->activateCollectible(*plain);
  EXPECT_EQ(game->score(), 0);
}

TEST_F(GameTest, RiceBallMakesTrapsInFlightHarmlessForSevenSecondsAndLeavesSmokeAlone) {
  startQuietRun();
  auto shuriken = launch("Shuriken", {20, 400}, 10);
  auto coin = launch("Coin", {30, 400}, 10);
  game->appearSmoke();
  auto riceBall = engine::SpriteFrameCache::instance().spriteFrameByName("oonigiri");
  game->activateCollectible(*kind("RiceBall"));
  EXPECT_FLOAT_EQ(game->_riceBallTimer, 7);
  EXPECT_TRUE(game->_greenFilter->isVisible());
  EXPECT_FALSE(shuriken->deadly);
  EXPECT_TRUE(shuriken->isFrameDisplayed(riceBall));
  EXPECT_FALSE(coin->isFrameDisplayed(riceBall));
  for (const auto& trap : game->_traps) {
    if (!trap->type.lock()) {
      EXPECT_FALSE(trap->isFrameDisplayed(riceBall)) << "smoke stays smoke";
    }
  }

  frames(60);
  EXPECT_GT(game->_greenFilter->opacity(), 0);
  game->activateCollectible(*kind("RiceBall"));
  EXPECT_FLOAT_EQ(game->_riceBallTimer, 7) << "a second rice ball starts the time again";
  // The catalogue's kinds are shared with later tests: end the rice ball so they get their trails back.
  game->_riceBallTimer = 0;
  frames(1);
}

TEST_F(GameTest, RiceBallTrailsGiveWayToTheKindsOwnAfterwards) {
  startQuietRun();
  auto arrowKind = kind("Arrow");
  auto shurikenKind = kind("Shuriken");
  launch("Arrow", {20, 400}, 10);
  launch("Shuriken", {30, 400}, 10);
  game->_riceBallTimer = 0.1f;
  frames(1);
  EXPECT_EQ(arrowKind->followParticle, "oonigiri_smoke");
  EXPECT_EQ(shurikenKind->followParticle, "oonigiri_smoke");
  frames(10);
  EXPECT_EQ(arrowKind->followParticle, "trail_feather");
  EXPECT_EQ(shurikenKind->followParticle, "");
}
