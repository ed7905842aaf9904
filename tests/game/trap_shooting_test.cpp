// Trap shooting (shooters, shot timing, the making of one shot) and flight (motion, turning, leaving the
// screen, trails).
#include <cmath>
#include <map>

#include "engine/sprite_frame_cache.h"
#include "game/game_fixture.h"

namespace {

// A kind without spreads, so its shots are exactly predictable.
std::shared_ptr<data::TrapType> steadyKind(float chance = 1) {
  // No spread fields are set, so every shot of this kind has exactly these speeds. The chance is
  // its weight when a shooter picks among its kinds.
  auto kind = std::make_shared<data::TrapType>();
  kind->name = "Steady";
  kind->image = "shuriken";
  kind->speedX = 100;
  kind->speedY = 40;
  kind->gravity = 10;
  kind->horizontalGravity = 4;
  kind->rotSpeed = 90;
  kind->chance = chance;
  return kind;
}

std::shared_ptr<data::TrapShooter> shooterOf(std::vector<std::shared_ptr<data::TrapType>> kinds, int side,
                                             float speedIncrease = 0) {
  // The height range is a single value, 200, so the shot's y is known. The shooter is enabled so
  // the game step uses it.
  auto shooter = std::make_shared<data::TrapShooter>();
  shooter->types = std::move(kinds);
  shooter->side = side;
  shooter->heightMin = shooter->heightMax = 200;
  shooter->speedIncrease = speedIncrease;
  shooter->enabled = true;
  return shooter;
}

}  // namespace

TEST_F(GameTest, FourShootersCoverTheBandsAboveThePoleAndFireFirstWithinASecond) {
  startQuietRun();
  game->createInitialTraps();
  ASSERT_EQ(game->_trapShooters.size(), 4u);
  // The bands are 100 points tall and start 10 above each 100-point step over 122: the first spans
  // 132–222 and the fourth 432–522. Each first timer falls in [0.5, 1).
  for (int i = 0; i < 4; ++i) {
    const data::TrapShooter& shooter = *game->_trapShooters[i];
    EXPECT_FLOAT_EQ(shooter.heightMin, 122 + 100 * i + 10);
    EXPECT_FLOAT_EQ(shooter.heightMax, 122 + 100 * (i + 1));
    EXPECT_EQ(shooter.side, data::DirectionBoth);
    EXPECT_FLOAT_EQ(shooter.meanTime, 2.0f);
    EXPECT_GE(shooter.timer, 0.5f);
    EXPECT_LT(shooter.timer, 1.0f);
  }
}

TEST_F(GameTest, ShooterFiresWhenItsTimerRunsOutAndWaitsMeanTimePlusOrMinusVariance) {
  startQuietRun();
  auto shooter = shooterOf({steadyKind()}, data::DirectionRight);
  // With 0.09 s on the timer, five frames are not enough and the sixth fires. The long collectible
  // timer keeps a pick-up from replacing this shot.
  shooter->timer = 0.09f;
  shooter->meanTime = 2;
  shooter->timeVariance = 0.5f;
  game->_trapShooters = {shooter};
  game->_collectibleTimer = 100;
  frames(5);
  EXPECT_TRUE(game->_traps.empty());
  frames(1);
  ASSERT_EQ(game->_traps.size(), 1u);
  // After firing, the timer restarts at the mean time of 2 give or take the variance of 0.5,
  // between 1.5 and 2.5.
  EXPECT_GE(shooter->timer, 1.5f);
  EXPECT_LE(shooter->timer, 2.5f);

  // A shooter without kinds keeps its time but never shoots.
  auto empty = shooterOf({}, data::DirectionRight);
  empty->meanTime = 0.2f;
  game->_trapShooters = {empty};
  frames(60);
  EXPECT_EQ(game->_traps.size(), 1u);
  EXPECT_LE(empty->timer, 0.2f);
}

TEST_F(GameTest, KindsArePickedByTheirChance) {
  startQuietRun();
  // Weights of 1, 1 and 2 give shares of 1/4, 1/4 and 1/2. With 4000 direct shots the test allows
  // 0.03 either way.
  auto a = steadyKind(1), b = steadyKind(1), c = steadyKind(2);
  auto shooter = shooterOf({a, b, c}, data::DirectionLeft);
  std::map<const data::TrapType*, int> picks;
  const int shots = 4000;
  for (int i = 0; i < shots; ++i) {
    game->shootTrap(*shooter);
    picks[game->_traps.back()->type.lock().get()]++;
  }
  EXPECT_NEAR(picks[a.get()] / double(shots), 0.25, 0.03);
  EXPECT_NEAR(picks[b.get()] / double(shots), 0.25, 0.03);
  EXPECT_NEAR(picks[c.get()] / double(shots), 0.5, 0.03);
}

// One shot of the steady kind: its speeds, place and mirroring.
struct ShotCase {
  const char* name;
  int side;
  float speedIncrease;
  float angle;
  bool flipImage;
  float speedX, speedY, gravity, horizontalGravity, rotSpeed;
  float y;
  bool mirrored;
};

class ShotTable : public GameTest, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(ShotTable, ShotFliesItsKindsPathFromItsSide) {
  const ShotCase& shot = GetParam();
  startQuietRun();
  auto kind = steadyKind();
  kind->angle = shot.angle;
  kind->flipImage = shot.flipImage;
  game->shootTrap(*shooterOf({kind}, shot.side, shot.speedIncrease));
  ASSERT_EQ(game->_traps.size(), 1u);
  const data::TrapSprite& trap = *game->_traps.back();
  EXPECT_NEAR(trap.speedX, shot.speedX, 1e-3);
  EXPECT_NEAR(trap.speedY, shot.speedY, 1e-3);
  EXPECT_NEAR(trap.gravity, shot.gravity, 1e-3);
  EXPECT_NEAR(trap.horizontalGravity, shot.horizontalGravity, 1e-3);
  EXPECT_NEAR(trap.rotSpeed, shot.rotSpeed, 1e-3);
  EXPECT_NEAR(trap.position().y, shot.y, 1e-3);
  const float halfWidth = trap.contentSize().width / 2;
  // A shot starts just outside its side: centred half a width left of 0, or half a width right of
  // the 320-point width.
  EXPECT_FLOAT_EQ(trap.position().x, shot.side == data::DirectionLeft ? -halfWidth : 320 + halfWidth);
  EXPECT_EQ(trap.flipX(), shot.mirrored);
  EXPECT_EQ(trap.parent(), game->_gameParallax.get());
  EXPECT_EQ(trap.zOrder(), 10);
}

// From the right, the horizontal speed, horizontal gravity and spin are negated and the image is
// mirrored. A speed increase equal to the kind's speed of 100 doubles the speeds and quadruples
// the gravities, leaving the spin as it is. At 30 degrees the vertical speed becomes 50 and the
// start is 80 lower.
INSTANTIATE_TEST_SUITE_P(
    Shots, ShotTable,
    ::testing::Values(ShotCase{"from_the_left", data::DirectionLeft, 0, 0, false, 100, 40, 10, 4, 90, 200, false},
                      ShotCase{"from_the_right_flies_left_and_is_slowed_by_its_gravity", data::DirectionRight, 0, 0,
                               false, -100, 40, 10, -4, -90, 200, true},
                      ShotCase{"flipped_art_from_the_left", data::DirectionLeft, 0, 0, true, 100, 40, 10, 4, 90, 200,
                               true},
                      ShotCase{"speed_increase_of_its_speed_doubles_speeds_and_quadruples_gravities",
                               data::DirectionLeft, 100, 0, false, 200, 80, 40, 16, 90, 200, false},
                      ShotCase{"thirty_degrees_rises_at_half_its_speed_from_a_quarter_width_lower", data::DirectionLeft,
                               0, 30, false, 100, 50, 10, 4, 90, 200 - 80, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameTest, DuringTheRiceBallDeadlyShotsComeHarmlessAsRiceBallsButPickUpsStayThemselves) {
  startQuietRun();
  // While the rice-ball timer runs, a deadly kind is shot harmless and shows the rice-ball frame.
  // A pick-up keeps its own look.
  game->_riceBallTimer = 3;
  auto riceBall = engine::SpriteFrameCache::instance().spriteFrameByName("oonigiri");
  game->shootTrap(*shooterOf({kind("Shuriken")}, data::DirectionLeft));
  EXPECT_FALSE(game->_traps.back()->deadly);
  EXPECT_TRUE(game->_traps.back()->isFrameDisplayed(riceBall));
  game->shootTrap(*shooterOf({kind("Coin")}, data::DirectionLeft));
  EXPECT_FALSE(game->_traps.back()->isFrameDisplayed(riceBall));
}

TEST_F(GameTest, CollectibleReplacesAShotOnlyOnceItsTimerRanOutAndThenWaitsTenToTwentySeconds) {
  startQuietRun();
  auto shuriken = kind("Shuriken");
  auto shooter = shooterOf({shuriken}, data::DirectionLeft);
  // Shots every tenth of a second at height 400 fly by without touching the ninja, so they never
  // end the run. The first 55 frames stay under the 1 s collectible timer and bring only
  // shurikens.
  shooter->heightMin = shooter->heightMax = 400;  // above the ninja's reach
  shooter->meanTime = 0.1f;
  game->_trapShooters = {shooter};
  game->_collectibleTimer = 1;
  frames(55);
  for (const auto& trap : game->_traps) EXPECT_EQ(trap->type.lock(), shuriken);

  const size_t before = game->_traps.size();
  framesUntil(
      [&] {
        for (size_t i = before; i < game->_traps.size(); ++i)
          if (game->_traps[i]->type.lock()->collectible) return true;
        return false;
      },
      300);
  EXPECT_TRUE(game->_traps.back()->type.lock()->collectible);
  // When the pick-up replaces a shot, its timer restarts between 10 and 20 seconds. Up to two
  // frames may already have run off it.
  EXPECT_GE(game->_collectibleTimer, 10 - 2 * kDt);
  EXPECT_LT(game->_collectibleTimer, 20);
  ASSERT_EQ(shooter->types.size(), 1u) << "the shooter gets its own kinds back";
  EXPECT_EQ(shooter->types[0], shuriken);
}

TEST_F(GameTest, TrapsMoveWithTheirNewSpeedAndTurn) {
  startQuietRun();
  auto trap = launch("Shuriken", {100, 300}, 120);
  trap->horizontalGravity = 60;
  trap->gravity = 30;
  trap->speedY = 10;
  trap->rotSpeed = 100;
  trap->setRotation(359);
  // In 0.1 s the horizontal speed drops by 60 × 0.1 to 114, and x moves by the new speed: 11.4.
  // The vertical speed drops from 10 to 7, and y rises 0.7. The spin takes 359 to 369, shown as 9.
  game->updateTraps(0.1f, false);
  EXPECT_NEAR(trap->speedX, 114, 1e-3);
  EXPECT_NEAR(trap->position().x, 100 + 11.4f, 1e-3);
  EXPECT_NEAR(trap->position().y, 300 + 0.7f, 1e-3);
  EXPECT_NEAR(trap->rotation(), 9, 1e-3) << "past 360 it comes back below";
  trap->rotSpeed = -3000;
  // A spin of -3000 for 0.1 s takes 9 to -291, with no wrapping.
  game->updateTraps(0.1f, false);
  EXPECT_NEAR(trap->rotation(), -291, 1e-3) << "negative turns are not wrapped";

  // A kind turning along its flight points where it flies.
  trap->rotateByDirection = true;
  trap->horizontalGravity = trap->gravity = 0;
  trap->speedX = 100;
  trap->speedY = 100;
  game->updateTraps(kDt, false);
  // Flying up and right at equal speeds gives -45. Flying up and left gives 45, written 180 - 135.
  EXPECT_NEAR(trap->rotation(), -45, 1e-3);
  trap->speedX = -100;
  game->updateTraps(kDt, false);
  EXPECT_NEAR(trap->rotation(), 180 - 135, 1e-3);
}

// Where a trap is, how it flies, and whether the trap step retires it.
struct ExitCase {
  const char* name;
  float x, y, speedX, speedY;
  bool removeMe;
  bool leaves;
};

class ExitTable : public GameTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitTable, TrapLeavesOnlyBeyondTheEdgeItFliesTowardsOrBelowTheLayer) {
  const ExitCase& exit = GetParam();
  startQuietRun();
  // The shuriken is 26 wide, so its half is 13. A centre at -13.5 puts its right edge at -0.5,
  // fully off the screen, while -12.5 leaves 0.5 showing. The same holds at 333.5 on the right and
  // at -13.5 below.
  auto trap = launch("Shuriken", {exit.x, exit.y}, exit.speedX);  // 26 x 26
  trap->speedY = exit.speedY;
  trap->removeMe = exit.removeMe;
  trap->active = false;
  // The step is too short to move the trap meaningfully, so the result depends only on where it
  // is, where it flies and the removal flag.
  game->updateTraps(1e-6f, false);
  EXPECT_EQ(game->_traps.empty(), exit.leaves);
  EXPECT_EQ(trap->parent() == nullptr, exit.leaves);
}

INSTANTIATE_TEST_SUITE_P(
    Exits, ExitTable,
    ::testing::Values(ExitCase{"flying_left_past_the_left_edge", -13.5f, 300, -100, 0, false, true},
                      ExitCase{"flying_left_just_touching_the_left_edge", -12.5f, 300, -100, 0, false, false},
                      ExitCase{"entering_from_the_left", -13.5f, 300, 100, 0, false, false},
                      ExitCase{"flying_right_past_the_right_edge", 333.5f, 300, 100, 0, false, true},
                      ExitCase{"entering_from_the_right", 333.5f, 300, -100, 0, false, false},
                      ExitCase{"below_the_layer", 160, -13.5f, 0, -10, false, true},
                      ExitCase{"still_showing_its_top_half", 160, -12.5f, 0, -10, false, false},
                      ExitCase{"standing_still_sideways_stays", -100, 300, 0, 0, false, false},
                      ExitCase{"marked_for_removal", 160, 300, 100, 0, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameTest, TrailParticlesFollowAKindWithATrailAndFadeAwayOutsideTheTrapList) {
  startQuietRun();
  game->_bambooFalls = false;
  frames(1);
  auto arrow = launch("Arrow", {40, 300}, 50);
  arrow->active = false;
  const size_t children = game->_gameParallax->childrenCount();
  // A trail comes with a chance of a quarter a frame and lives 0.3 s: about 4.5 at a time.
  double alive = 0;
  const int count = 240;
  for (int frame = 0; frame < count; ++frame) {
    frames(1);
    // Adds up how many extra children the layer has each frame; the average over 240 frames is
    // compared with the expected 4.5.
    alive += game->_gameParallax->childrenCount() - children;
  }
  EXPECT_NEAR(alive / count, 4.5, 1.5);
  EXPECT_EQ(game->_traps.size(), 1u);
  // Trails are not in the trap list. After the arrow is removed, the ones already made stay until
  // their 0.3 s runs out, and then the layer has one child fewer than before, the arrow's.
  game->_traps.clear();
  arrow->removeFromParent();
  frames(20);
  EXPECT_EQ(game->_gameParallax->childrenCount(), children - 1) << "each trail is gone 0.3 s after it came";
}
