// On the tablet (device ratio 2) every length, speed and box of the run is doubled, except the pole's rise on the
// menu, which is 150 points a second on every device.
#include <algorithm>
#include <cmath>

#include "engine/director.h"
#include "game/game_fixture.h"
#include "nodes/double_stroked_label.h"

// On the tablet the ninja stands at 244, and the shooter band runs 20 to 200 points above him. A
// trap 81 points out stays active, while one 79 out is caught. The jump speed is 1600 × 0.5 = 800.
TEST_F(GameTest, TabletDoublesThePoleTheJumpTheShooterBandsAndTheBoxes) {
  startQuietRun(data::DirectionRight);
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
  // Sinking for 180 frames drops about 162.667 points. Rising for 30 frames on the menu gains 75,
  // the same as on a phone.
  for (int i = 0; i < 180; ++i) game->updatePole(kDt, true);
  EXPECT_NEAR(game->_ninjaBasePosition, 244 - 162.667f, 3);
  game->_ninjaBasePosition = 10;
  for (int i = 0; i < 30; ++i) game->updatePole(kDt, false);
  EXPECT_NEAR(game->_ninjaBasePosition, 10 + 75, 0.1f);
}

TEST_F(GameTest, TabletShotsFlyTwiceAsFastWithTwiceTheGravityAndTheShootersSpeedIncrease) {
  startQuietRun();
  auto steady = std::make_shared<data::TrapType>(*kind("Shuriken"));
  steady->speedXVariance = steady->speedYVariance = steady->angle = steady->angleVariance = 0;
  steady->speedX = 200;
  steady->speedY = 40;
  steady->gravity = 30;
  steady->horizontalGravity = 10;
  data::TrapShooter shooter;
  shooter.side = data::DirectionLeft;
  shooter.types = {steady};
  shooter.heightMin = shooter.heightMax = 400;
  shooter.speedIncrease = 50;
  game->shootTrap(shooter);
  const data::TrapSprite& shot = *game->_traps.back();
  // Speeds doubled (400, 80), then the increase of 2 x 50 flies the path 1.25 times as fast.
  EXPECT_FLOAT_EQ(shot.speedX, 500);
  EXPECT_FLOAT_EQ(shot.speedY, 100);
  EXPECT_FLOAT_EQ(shot.gravity, 60 * 1.25f * 1.25f);
  EXPECT_FLOAT_EQ(shot.horizontalGravity, 20 * 1.25f * 1.25f);
  EXPECT_FLOAT_EQ(shot.position().y, 400);
}

// A trap coming at the left-facing ninja's front is deflected off at −350 with doubled spin. One
// frame of the 450 gravity has already acted on its upward speed of 200.
TEST_F(GameTest, TabletDeflectedAndBouncingTrapsFlyOffTwiceAsFast) {
  startQuietRun(data::DirectionLeft);
  auto deflected = launch("Shuriken", {c() - 90, 244 + 80}, 200);
  frames(1);
  ASSERT_FALSE(deflected->active);
  framesUntil([&] { return deflected->timeToDeflection == 100; }, 10);
  EXPECT_FLOAT_EQ(deflected->speedX, -350);
  EXPECT_FLOAT_EQ(deflected->speedY, 200 - 450 * kDt);
  EXPECT_FLOAT_EQ(deflected->gravity, 450);
  EXPECT_FLOAT_EQ(deflected->rotSpeed, 700);

  // A deadly trap reaching his back bounces up and away.
  auto deadly = launch("Shuriken", {c() + 60, 244 + 80}, -600);
  game->hitByTrap(*deadly);
  EXPECT_FLOAT_EQ(deadly->speedY, 300);
  EXPECT_FLOAT_EQ(deadly->gravity, 450);
  EXPECT_FLOAT_EQ(deadly->rotSpeed, -700);
}

TEST_F(GameTest, TabletSplashThrowsItsDropletsTwiceAsFast) {
  float fastestUp = 0, widest = 0;
  // Droplet speeds are random, so five splashes are sampled. The first four droplets keep to a
  // narrower, more upward band than the rest.
  for (int splash = 0; splash < 5; ++splash) {
    game->_traps.clear();
    game->waterSplash();
    ASSERT_GE(game->_traps.size(), 25u);
    for (size_t i = 0; i < game->_traps.size(); ++i) {
      const data::TrapSprite& droplet = *game->_traps[i];
      EXPECT_LE(std::fabs(droplet.speedX), i <= 3 ? 100 : 600);
      EXPECT_GE(droplet.speedY, i <= 3 ? 400 : 200);
      EXPECT_LE(droplet.speedY, i <= 3 ? 800 : 1400);
      EXPECT_FLOAT_EQ(droplet.gravity, 2 * game->_dropletType->gravity);
      fastestUp = std::max(fastestUp, droplet.speedY);
      widest = std::max(widest, std::fabs(droplet.speedX));
    }
  }
  // Beyond anything a phone splash throws (at most 700 up and 300 sideways).
  EXPECT_GT(fastestUp, 700);
  EXPECT_GT(widest, 300);
}

// Worked sizes at count 3: the font is 2 × (30 + 60·3/20) = 78, the offset 44 and the height 90
// are twice a phone's 22 and 45, the cheer's 50 is twice 25, and the banner is 800 by 88.
TEST_F(GameTest, TabletHitCounterBannerAndCheerAreTwiceTheSize) {
  startQuietRun();
  tap(W() * 3 / 4);
  for (int i = 0; i < 3; ++i) game->deflectTrap(launch("Shuriken", {c(), ninjaY() + 80}, -200));
  std::shared_ptr<engine::Node> counter;
  for (const auto& child : game->_ninjaNode->parent()->children())
    if (child->zOrder() == 2 && child->childrenCount() == 1 &&
        std::dynamic_pointer_cast<nodes::DoubleStrokedLabel>(child->children()[0]))
      counter = child;
  ASSERT_TRUE(counter);
  EXPECT_EQ(counter->position(), (engine::Vec2{c(), ninjaY() + 90}));
  const auto count = std::dynamic_pointer_cast<nodes::DoubleStrokedLabel>(counter->children()[0]);
  EXPECT_FLOAT_EQ(count->fontSize(), 2 * (30 + 60 * 3 / 20.0f));
  EXPECT_FLOAT_EQ(count->position().x + count->contentSize().width, counter->contentSize().width / 2 - 44);

  game->deflectSequenceFinished();
  EXPECT_FLOAT_EQ(game->_cheerLabel->fontSize(), 50);

  game->getBonus("High air", 5);
  const float H = engine::Director::instance().winSize().height;
  EXPECT_EQ(game->_bonusLabel->contentSize(), (engine::Size{800, 88}));
  EXPECT_EQ(game->_bonusLabel->position(), (engine::Vec2{c(), std::min(ninjaY() - 90, H - 240)}));
}
