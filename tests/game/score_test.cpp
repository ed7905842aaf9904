// The score, the difficulty level it sets and the retuning of the shooters, and what pick-ups do.
#include <string>
#include <utility>
#include <vector>

#include "data/asset_manager.h"
#include "engine/sprite_frame_cache.h"
#include "game/game_fixture.h"

// Each pair is a score and the level it must give: the level is the score divided by 50 in whole
// numbers, raised to 1, so 149 gives 2, 1000 gives 20, and both 99 and -1 give 1.
TEST_F(GameTest, LevelIsTheScoreInFiftiesButAtLeastOne) {
  const std::pair<int, int> levels[] = {{0, 1}, {99, 1}, {100, 2}, {149, 2}, {150, 3}, {1000, 20}, {-1, 1}};
  for (auto [score, level] : levels) {
    game->setScore(score, false);
    EXPECT_EQ(game->_currentDifficulty, level) << "score " << score;
  }
}

// Each pair is points added and the label's scale right after: 1 + 0.05 per point from two points
// on, up to 2, so 2 gives 1.1, 10 gives 1.5, and 40 is held at 2.
TEST_F(GameTest, PointsPulseTheScoreLabelFromTwoPointsOn) {
  startQuietRun();
  const std::pair<int, float> pulses[] = {{1, 1.0f}, {2, 1.1f}, {10, 1.5f}, {20, 2.0f}, {40, 2.0f}};
  for (auto [points, scale] : pulses) {
    game->addScore(points);
    EXPECT_FLOAT_EQ(game->_scoreLabel->scale(), scale) << points << " points";
  }
  // Seven frames bring the pulse back to 1, and the label shows the sum 1 + 2 + 10 + 20 + 40 = 73.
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

  // From 98, five points reach 103, which crosses into level 2, so the shooters are retuned from
  // 103: speed increase 170 × 103 / 7000 ≈ 2.50 and mean time 2 − 1.2 × 103 / 7000 ≈ 1.982.
  game->setScore(98, false);
  game->addScore(5);
  EXPECT_NEAR(game->_trapShooters[0]->speedIncrease, 170.0f * 103 / 7000, 1e-3);
  EXPECT_NEAR(game->_trapShooters[0]->meanTime, 2 - 1.2f * 103 / 7000, 1e-4);
  EXPECT_FLOAT_EQ(game->_sequenceShooter->meanTime, game->_trapShooters[0]->meanTime);
  // 108 is still level 2, so the values stay those worked out from 103 and not from the score now.
  game->addScore(5);  // same level: nothing changes
  EXPECT_NEAR(game->_trapShooters[0]->speedIncrease, 170.0f * 103 / 7000, 1e-3);
  // The kunai (band 130..330) joins the two lowest shooters; kinds are never added twice or taken away.
  EXPECT_EQ(game->_trapShooters[0]->types.size(), 2u);
  EXPECT_EQ(game->_trapShooters[1]->types.size(), 1u);
  for (const auto& shooter : game->_trapShooters)
    for (const auto& kind : shooter->types) EXPECT_FALSE(kind->collectible);

  // At 7000 the tuning reaches its ends, 2 − 1.2 = 0.8 and 170, and every wave in the catalogue
  // becomes possible.
  game->setScore(7000, false);
  EXPECT_FLOAT_EQ(game->_trapShooters[3]->meanTime, 0.8f);
  EXPECT_FLOAT_EQ(game->_trapShooters[3]->speedIncrease, 170);
  EXPECT_EQ(game->_possibleSequences.size(), data::AssetManager::instance().trapSequences().size());
}

// The shooter spans 300 to 400: a kind starting at 400 shares one height with it and joins, while
// a kind ending at 299 stays out.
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
  // The catalogue is put back before the assertions, so a failing ASSERT cannot leave these two
  // kinds in it for later tests.
  data::AssetManager::instance().setTraps(kinds);
  ASSERT_EQ(shooter->types.size(), 1u);
  EXPECT_EQ(shooter->types[0], touching);
}

// The scroll puts the meter at 50 and adds 10 points; the orb then turns the mode on, leaves the
// meter at 50, takes the jump counter from 5 to 4 and adds 20 more points.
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

// The rice ball changes the trails of the catalogue's kinds for good, and the later tests of this process share
// the catalogue: each test here gives the kinds their trails back.
class RiceBallTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The pairs hold the catalogue's own kind objects, so TearDown writes each trail back into the
    // same object the game reads.
    for (const auto& kind : data::AssetManager::instance().traps()) trails_.emplace_back(kind, kind->followParticle);
  }
  void TearDown() override {
    for (const auto& [kind, trail] : trails_) kind->followParticle = trail;
    GameTest::TearDown();
  }
  // Both steps are needed: dropping the trap from _traps stops the game counting it as in flight,
  // and removing it from its parent takes it off the screen.
  void takeOutOfFlight(const std::shared_ptr<data::TrapSprite>& trap) {
    std::erase(game->_traps, trap);
    trap->removeFromParent();
  }

 private:
  std::vector<std::pair<std::shared_ptr<data::TrapType>, std::string>> trails_;
};

TEST_F(RiceBallTest, MakesTrapsInFlightHarmlessForSevenSecondsAndLeavesSmokeAlone) {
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
    // A trap whose kind has expired is a smoke puff from appearSmoke.
    if (!trap->type.lock()) {
      EXPECT_FALSE(trap->isFrameDisplayed(riceBall)) << "smoke stays smoke";
    }
  }

  // After 60 frames the green filter still shows, and a second rice ball puts the timer back to
  // the full 7.
  frames(60);
  EXPECT_GT(game->_greenFilter->opacity(), 0);
  game->activateCollectible(*kind("RiceBall"));
  EXPECT_FLOAT_EQ(game->_riceBallTimer, 7) << "a second rice ball starts the time again";
}

TEST_F(RiceBallTest, TrailsTurnToSmokeAndAfterwardsTheKindsInFlightHaveNone) {
  startQuietRun();
  auto arrowKind = kind("Arrow");        // trail_feather
  auto shurikenKind = kind("Shuriken");  // no trail
  auto bombKind = kind("Bomb");          // trail_fire
  auto coinKind = kind("Coin");          // a pick-up's trail_glow
  auto fumaKind = kind("FumaShuriken");  // trail_spark, never in flight here
  launch("Arrow", {20, 400}, 10);
  launch("Shuriken", {30, 400}, 10);
  auto bomb = launch("Bomb", {40, 400}, 10);
  launch("Coin", {50, 400}, 10);
  // With 0.1 s left, one frame is enough to check the smoke trails while the rice ball still runs.
  game->_riceBallTimer = 0.1f;
  frames(1);
  EXPECT_EQ(arrowKind->followParticle, "oonigiri_smoke");
  EXPECT_EQ(shurikenKind->followParticle, "oonigiri_smoke");
  EXPECT_EQ(bombKind->followParticle, "oonigiri_smoke");
  EXPECT_EQ(coinKind->followParticle, "trail_glow") << "pick-ups keep their trails";
  EXPECT_EQ(fumaKind->followParticle, "trail_spark") << "only kinds in flight take the smoke";

  // The bomb is gone when the rice ball ends: its kind keeps the smoke until one of its traps flies again.
  takeOutOfFlight(bomb);
  frames(10);
  ASSERT_LE(game->_riceBallTimer, 0);
  // The kinds still in flight when it ends get an empty trail, not the one saved before.
  EXPECT_EQ(arrowKind->followParticle, "") << "a kind's own trail does not come back";
  EXPECT_EQ(shurikenKind->followParticle, "");
  EXPECT_EQ(bombKind->followParticle, "oonigiri_smoke");
  EXPECT_EQ(coinKind->followParticle, "trail_glow");
  EXPECT_EQ(fumaKind->followParticle, "trail_spark");

  // The bomb's kind loses its smoke only once one of its traps flies again after the rice ball.
  launch("Bomb", {40, 400}, 10);
  frames(1);
  EXPECT_EQ(bombKind->followParticle, "");
}
