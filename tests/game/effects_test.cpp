// The pond splash and the smoke puffs, which live in the trap list.
#include <cmath>

#include "game/game_fixture.h"

// Five splashes, each on a cleared trap list, so that each count and each set of first droplets is
// checked on its own.
TEST_F(GameTest, SplashThrowsTwentyFiveToTwentyNineDropletsTheFirstFourStraightUp) {
  for (int splash = 0; splash < 5; ++splash) {
    game->_traps.clear();
    game->waterSplash();
    ASSERT_GE(game->_traps.size(), 25u);
    ASSERT_LE(game->_traps.size(), 29u);
    EXPECT_TRUE(game->_splahed);
    for (size_t i = 0; i < game->_traps.size(); ++i) {
      const data::TrapSprite& droplet = *game->_traps[i];
      EXPECT_EQ(droplet.position(), engine::Vec2(160, 0));
      // The first four droplets, indices 0 to 3, get a narrower spread: at most 50 sideways and at
      // least 200 upward, against 300 and 100 for the rest.
      EXPECT_LE(std::fabs(droplet.speedX), i <= 3 ? 50 : 300);
      EXPECT_GE(droplet.speedY, i <= 3 ? 200 : 100);
      // A droplet is flipped exactly when its sideways speed is negative.
      EXPECT_EQ(droplet.flipX(), droplet.speedX < 0);
      EXPECT_EQ(droplet.type.lock(), game->_dropletType);
      EXPECT_FALSE(droplet.deadly);
      EXPECT_FLOAT_EQ(droplet.gravity, game->_dropletType->gravity);
    }
  }
  EXPECT_EQ(game->_dropletType->name, "Droplet");
}

TEST_F(GameTest, SmokePuffsRiseAndLeaveTheTrapListHalfASecondLater) {
  startQuietRun();
  game->appearSmoke();
  const size_t puffs = game->_traps.size();
  EXPECT_GE(puffs, 10u);
  EXPECT_LE(puffs, 14u);
  for (const auto& puff : game->_traps) {
    EXPECT_FALSE(puff->active);
    EXPECT_FLOAT_EQ(puff->gravity, -80);
    EXPECT_GE(std::fabs(puff->rotSpeed), 200);
    EXPECT_LE(std::fabs(puff->rotSpeed), 400);
    EXPECT_EQ(puff->zOrder(), 2);
  }
  const float y = game->_traps[0]->position().y;
  // At kDt, 29 frames are about 0.483 seconds, so the puffs are still listed and the first has
  // risen; two more frames reach about 0.517 seconds, past the half second, and the list is empty.
  frames(29);
  EXPECT_EQ(game->_traps.size(), puffs);
  EXPECT_GT(game->_traps[0]->position().y, y);
  frames(2);
  EXPECT_TRUE(game->_traps.empty());
}
