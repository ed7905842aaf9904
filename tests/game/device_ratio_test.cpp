// On the tablet (device ratio 2) every length, speed and box of the run is doubled, except the pole's rise on the
// menu, which is 150 points a second on every device.
#include "game/game_fixture.h"

TEST_F(GameTest, TabletDoublesThePoleTheJumpTheShooterBandsAndTheBoxes) {
  startQuietRun(DirectionRight);
  EXPECT_FLOAT_EQ(ninjaY(), 244);
  game->createInitialTraps();
  EXPECT_FLOAT_EQ(game->_trapShooters[0]->heightMin, 244 + 20);
  EXPECT_FLOAT_EQ(game->_trapShooters[0]->heightMax, 244 + 200);

  // Traps reach the deflect box 80 points out.
  auto trap = launch("Shuriken", {0, 244 + 80}, -100);
  const float half = trap->contentSize().width / 2;
  trap->setPosition(c() + 81 + half, trap->position().y);
  game->hitTest(trap, trap->position().x + 2);
  EXPECT_TRUE(trap->active);
  trap->setPosition(c() + 79 + half, trap->position().y);
  game->hitTest(trap, trap->position().x + 2);
  EXPECT_FALSE(trap->active);

  tap(W() * 3 / 4);
  EXPECT_FLOAT_EQ(game->_ninjaSpeed, 1600 * 0.5f);
}

TEST_F(GameTest, TabletPoleSinksTwiceAsFastButRisesBackOnTheMenuLikeAPhonePole) {
  startQuietRun();
  for (int i = 0; i < 180; ++i) game->updatePole(kDt, true);
  EXPECT_NEAR(game->_ninjaBasePosition, 244 - 162.667f, 3);
  game->_ninjaBasePosition = 10;
  for (int i = 0; i < 30; ++i) game->updatePole(kDt, false);
  EXPECT_NEAR(game->_ninjaBasePosition, 10 + 75, 0.1f);
}
