// The pole sinks while the ninja stands on it, recovers while he is in the air, glows red with standing time,
// loses the run at its bottom and rises back on the menu.
#include "game/game_fixture.h"

namespace {

// Seconds standing then airborne (repeated in order), each frame one call of the pole step during a run.
struct Phase {
  bool standing;
  float seconds;
};

struct PoleCase {
  const char* name;
  std::vector<Phase> phases;
  float timer;  // standing time left afterwards
  float top;    // pole top height afterwards
  float glow;   // opacity of the red overlay afterwards
};

}  // namespace

class PoleTable : public GameTest, public ::testing::WithParamInterface<PoleCase> {};

TEST_P(PoleTable, TimersTopAndGlowFollowStandingAndFlying) {
  startQuietRun();
  for (const Phase& phase : GetParam().phases) {
    game->_ninjaState = phase.standing ? game::NinjaStateStanding : game::NinjaStateFalling;
    const int count = static_cast<int>(phase.seconds * 60 + 0.5f);
    for (int i = 0; i < count; ++i) game->updatePole(kDt, true);
  }
  // One frame either way where a timer crosses zero.
  EXPECT_NEAR(game->_bambooTimer, GetParam().timer, 0.05f);
  EXPECT_NEAR(game->_ninjaBasePosition, GetParam().top, 1.5f);
  EXPECT_NEAR(game->_bambooIsHurt, GetParam().glow, 1.5f);
  EXPECT_EQ(game->_state, game::GameStatePlaying);
  // The pole sprite is moved down by the height its top lost.
  EXPECT_FLOAT_EQ(game->_gameParallax->getChildByTag(103)->position().y, game->_ninjaBasePosition - 122);
}

INSTANTIATE_TEST_SUITE_P(
    Pole, PoleTable,
    ::testing::Values(
        PoleCase{"holds_while_standing_time_is_left", {{true, 1.9f}}, 0.1f, 122, 152},
        PoleCase{"then_sinks_a_second", {{true, 3.0f}}, 0, 122 - 81.333f, 240},
        PoleCase{"glow_full_after_3_2_seconds", {{true, 3.3f}}, 0, 122 - 1.3f * 81.333f, 255},
        PoleCase{"short_flight_refills_nothing", {{true, 1.0f}, {false, 0.9f}}, 1.0f, 122, 80},
        PoleCase{"flight_of_1_5s_refills_half_a_second", {{true, 1.0f}, {false, 1.5f}}, 1.5f, 122, 40},
        PoleCase{
            "refill_is_capped_at_two_when_standing_again", {{true, 1.0f}, {false, 3.0f}, {true, 0.1f}}, 1.9f, 122, 8},
        PoleCase{"sunk_pole_rises_only_once_refilled_to_three", {{true, 3.0f}, {false, 3.9f}}, 2.9f, 122 - 81.333f, 8},
        PoleCase{"then_rises_at_122_per_second", {{true, 3.0f}, {false, 4.5f}}, 3.0f, 122 - 81.333f + 0.5f * 122, 0},
        // Once the top is full the standing time left goes on growing; the next landing caps it.
        PoleCase{"never_above_the_top", {{true, 3.0f}, {false, 9.0f}}, 9.0f - 1 - 3 - 81.333f / 122 + 3, 122, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameTest, PoleReachingItsBottomLosesTheRunWithTheFailAnimation) {
  startQuietRun();
  int frame = 0;
  while (game->_state == game::GameStatePlaying && frame < 400) {
    game->updatePole(kDt, true);
    ++frame;
  }
  EXPECT_NEAR(frame, 210, 2) << "2 s standing, then 122 points at 81.333 per second";
  EXPECT_EQ(game->_state, game::GameStateLost);
  EXPECT_EQ(game->_ninjaState, game::NinjaStateFalling);
  EXPECT_LT(game->_ninjaBasePosition, 0);
  const auto* track = game->_ninjaAnimation->state().current(0);
  EXPECT_EQ(track->animation->name(), "fail2");
  EXPECT_FALSE(track->loop);
}

TEST_F(GameTest, OnTheMenuThePoleRisesBack150PointsPerSecondAndKeepsItsTimersAndGlow) {
  startQuietRun();
  game->_ninjaBasePosition = 10;
  game->_bambooTimer = 0.5f;
  game->_bambooIsHurt = 200;
  for (int i = 0; i < 30; ++i) game->updatePole(kDt, false);
  EXPECT_NEAR(game->_ninjaBasePosition, 10 + 75, 0.1f);
  EXPECT_FLOAT_EQ(game->_bambooTimer, 0.5f);
  EXPECT_FLOAT_EQ(game->_bambooIsHurt, 200);
  for (int i = 0; i < 60; ++i) game->updatePole(kDt, false);
  EXPECT_FLOAT_EQ(game->_ninjaBasePosition, 122);
}

TEST_F(GameTest, TheRedOverlaySitsOnThePoleAboveEveryEarlierChildOfItsLayer) {
  startQuietRun();
  game->_bambooIsHurt = 100.7f;
  game->_gameParallax->addChild(engine::Sprite::create());  // an effect added after the overlay
  game->updatePole(kDt, true);
  ASSERT_TRUE(game->_bambooRed);
  EXPECT_EQ(game->_bambooRed->opacity(), 100) << "the glow of the frame before, truncated";
  const auto& children = game->_gameParallax->children();
  auto pole = game->_gameParallax->getChildByTag(103);
  size_t poleAt = 0, redAt = 0, lastZeroAt = 0;
  for (size_t i = 0; i < children.size(); ++i) {
    if (children[i] == pole) poleAt = i;
    if (children[i] == game->_bambooRed) redAt = i;
    if (children[i]->zOrder() == 0) lastZeroAt = i;
  }
  EXPECT_GT(redAt, poleAt);
  EXPECT_EQ(redAt, lastZeroAt);
  EXPECT_EQ(game->_bambooRed->position(), pole->position());
}
