// The ninja's controls and vertical motion during a run: jump, float, fall, landing, jumps used, and the edge
// cases of the touch handling.
#include <algorithm>

#include "device/gui_manager.h"
#include "game/game_fixture.h"

TEST_F(GameTest, AJumpMovesWithLastFramesSpeedThenLosesSpeed) {
  startQuietRun();
  touchBegan(240);
  EXPECT_EQ(game->_ninjaState, game::NinjaStateRising);
  EXPECT_FLOAT_EQ(game->_ninjaSpeed, 800);
  EXPECT_EQ(game->_jumpCounter, 1);
  frames(1);
  // The position moves with the speed before this frame's change.
  EXPECT_NEAR(ninjaY(), 122 + 800 * kDt, 1e-3);
  // While rising, speed falls by 1900 each second; the position used the speed from before this
  // change.
  EXPECT_NEAR(game->_ninjaSpeed, 800 - 1900 * kDt, 1e-3);
  // The parallax moves half as far as the ninja.
  EXPECT_NEAR(game->_gameNode->parallaxY(), 0.5f * 800 * kDt, 1e-3);
}

// How the ninja's state and speed follow a touch held for a while and released.
struct HoldCase {
  const char* name;
  // At 0, touchEnded follows touchBegan with no frame between them.
  int heldFrames;  // frames between touch began and touch ended
  game::NinjaState afterRelease;
  // This factor multiplies the speed read on the frame just before the release.
  float speedFactor;  // the share of the speed just before it that the release keeps
};

class HoldTable : public GameTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(HoldTable, ReleaseSetsStateAndKeepsPartOfTheSpeed) {
  const HoldCase& hold = GetParam();
  startQuietRun();
  touchBegan(240);
  frames(hold.heldFrames);
  const float speed = game->_ninjaSpeed;
  touchEnded(240);
  EXPECT_EQ(game->_ninjaState, hold.afterRelease);
  // Uses a 1e-2 tolerance because speedFactor carries float rounding.
  EXPECT_NEAR(game->_ninjaSpeed, speed * hold.speedFactor, 1e-2);
  EXPECT_EQ(game->_selectedSide, data::DirectionNone);
}

INSTANTIATE_TEST_SUITE_P(Jump, HoldTable,
                         ::testing::Values(HoldCase{"tap", 0, game::NinjaStateFalling, 0.5f},
                                           HoldCase{"tenth_of_a_second", 6, game::NinjaStateFalling,
                                                    0.5f + 0.5f * (6 * GameTest::kDt) / 0.35f},
                                           HoldCase{"whole_rise_then_float", 25, game::NinjaStateFalling, 1.0f},
                                           HoldCase{"long_float", 50, game::NinjaStateFalling, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameTest, HeldJumpFloatsAfterTheRisingTimeAtTheFloatSpeedCap) {
  startQuietRun();
  touchBegan(240);
  frames(20);
  EXPECT_EQ(game->_ninjaState, game::NinjaStateRising);
  // Twenty frames are still inside the 0.35 s rise, and two more pass it.
  frames(2);  // past 0.35 s
  EXPECT_EQ(game->_ninjaState, game::NinjaStateFloating);
  EXPECT_FLOAT_EQ(game->_maxFloatSpeed, 250);
  frames(40);
  EXPECT_EQ(game->_ninjaState, game::NinjaStateFloating) << "with jumps left the float lasts while the finger is held";
  EXPECT_FLOAT_EQ(game->_ninjaSpeed, -250);
}

TEST_F(GameTest, ReleasedRiseTurnsIntoAFallNoFasterThanTheFallingCap) {
  startQuietRun();
  tap(240);
  frames(1);
  EXPECT_EQ(game->_ninjaState, game::NinjaStateFalling);
  // A tap keeps half of 800, and after release upward speed drops by 3500 each second.
  EXPECT_NEAR(game->_ninjaSpeed, 400 - 3500 * kDt, 1e-3) << "upward speed is lost fast";
  // Starting high leaves 120 frames of falling without a landing, enough to reach the cap of 650.
  game->_ninjaNode->setPosition(c(), 3000);
  frames(120);
  EXPECT_FLOAT_EQ(game->_ninjaSpeed, -650);
}

TEST_F(GameTest, LandingBelowThePoleTopStandsHimThereAndGivesTheJumpsBack) {
  startQuietRun();
  tap(240);
  // The second tap, left of the centre, turns him left, which is checked after the landing.
  tap(80);
  EXPECT_EQ(game->_jumpCounter, 2);
  const int flight = framesUntil([&] { return game->_ninjaState == game::NinjaStateStanding; });
  EXPECT_GT(flight, 10);
  EXPECT_FLOAT_EQ(ninjaY(), 122);
  EXPECT_EQ(game->_jumpCounter, 0);
  EXPECT_FLOAT_EQ(game->_ninjaSpeed, 0);
  // Landing refills the float timer to 2 s.
  EXPECT_FLOAT_EQ(game->_floatTimer, 2);
  EXPECT_FLOAT_EQ(game->_gameNode->parallaxY(), 0);
  EXPECT_EQ(game->_ninjaDirection, data::DirectionLeft);
}

TEST_F(GameTest, FiveJumpsChainAndTheSixthTouchOnlyTurnsHimToFloatSlowlyForTheFloatTime) {
  startQuietRun();
  for (int jump = 0; jump < 5; ++jump) {
    touchBegan(240);
    // Twenty-two frames pass the rise, so each jump reaches its float before release.
    frames(22);
    touchEnded(240);
  }
  EXPECT_EQ(game->_jumpCounter, 5);
  touchBegan(80);
  // Once five jumps are used, a touch adds no jump and starts the slow float instead.
  EXPECT_EQ(game->_jumpCounter, 5);
  EXPECT_EQ(game->_ninjaState, game::NinjaStateFloating);
  EXPECT_EQ(game->_ninjaDirection, data::DirectionLeft);
  EXPECT_FLOAT_EQ(game->_maxFloatSpeed, 100);
  float reddest = 1;
  for (int frame = 0; frame < 60; ++frame) {
    frames(1);
    reddest = std::min(reddest, game->_ninjaAnimation->value4z());
    // value4x stays at 1 while value4z dips, as the comment below describes.
    EXPECT_FLOAT_EQ(game->_ninjaAnimation->value4x(), 1.0f);
  }
  // Out of jumps he pulses towards red: green and blue between 0.7 and 1.
  EXPECT_LT(reddest, 0.75f);
  EXPECT_GE(game->_ninjaSpeed, -100);
  EXPECT_EQ(game->_ninjaState, game::NinjaStateFloating);
  // The float time left of the 2 s then runs out although the finger is still held.
  const int floated = framesUntil([&] { return game->_ninjaState != game::NinjaStateFloating; }, 200);
  // The 60 frames already floated plus the rest should make 2 s, within two frames.
  EXPECT_NEAR((60 + floated) * kDt, 2.0f, 2 * kDt);
  EXPECT_EQ(game->_ninjaState, game::NinjaStateFalling);
}

TEST_F(GameTest, JumpsInOverdriveModeAreFree) {
  startQuietRun();
  game->_overdriveModeOn = true;
  // In overdrive the counter stays at 0 after each of seven taps.
  for (int jump = 0; jump < 7; ++jump) tap(240);
  EXPECT_EQ(game->_jumpCounter, 0);
  EXPECT_EQ(game->_ninjaState, game::NinjaStateFalling);
}

TEST_F(GameTest, TouchOnTheCentreLineSelectsTheLeftSide) {
  startQuietRun(data::DirectionRight);
  // c() is the centre line, and a touch exactly on it counts as left.
  touchBegan(c());
  EXPECT_EQ(game->_selectedSide, data::DirectionLeft);
  EXPECT_EQ(game->_ninjaDirection, data::DirectionLeft);
  EXPECT_FLOAT_EQ(game->_ninjaNode->scaleX(), 1.0f) << "the art faces left unscaled";
  touchEnded(c());
  touchBegan(c() + 1);
  EXPECT_EQ(game->_ninjaDirection, data::DirectionRight);
  // Facing right mirrors the art with a scaleX of −1.
  EXPECT_FLOAT_EQ(game->_ninjaNode->scaleX(), -1.0f);
}

TEST_F(GameTest, DuringARunASecondFingerTakesOverAndTheFirstFingersEndIsIgnored) {
  startQuietRun();
  touchBegan(240, 1);
  touchBegan(80, 2);
  EXPECT_EQ(game->_jumpCounter, 2);
  // Only the latest finger is followed, so the first finger's end leaves the rise going.
  touchEnded(240, 1);
  EXPECT_EQ(game->_ninjaState, game::NinjaStateRising);
  EXPECT_EQ(game->_selectedSide, data::DirectionLeft);
  touchEnded(80, 2);
  EXPECT_EQ(game->_ninjaState, game::NinjaStateFalling);
}

TEST_F(GameTest, OutsideARunASecondFingerIsRefusedUntilTheTouchesAreReset) {
  engine::Touch first, second;
  first.id = 1;
  second.id = 2;
  first.location = second.location = {240, 240};
  // Outside a run, touchBegan returns whether the touch is taken.
  EXPECT_TRUE(game->touchBegan(first));
  EXPECT_FALSE(game->touchBegan(second));
  device::GuiManager::instance().setTouchesReset(true);
  // Resetting the touches lets the second finger in, and taking it clears the reset flag.
  EXPECT_TRUE(game->touchBegan(second));
  EXPECT_FALSE(device::GuiManager::instance().touchesReset());
  game->touchEnded(first);
  EXPECT_EQ(game->_state, game::GameStateMenu) << "the first finger is no longer followed";
  game->touchEnded(second);
  // Ending the followed finger on the menu starts the run.
  EXPECT_EQ(game->_state, game::GameStatePlaying);
}

TEST_F(GameTest, WhileThePopupShowsEveryTouchIsRefused) {
  // A visible achievement node refuses touches until it is hidden.
  game->_achievementNode = engine::Sprite::create();
  engine::Touch touch;
  touch.location = {240, 240};
  EXPECT_FALSE(game->touchBegan(touch));
  game->_achievementNode->setVisible(false);
  EXPECT_TRUE(game->touchBegan(touch));
}

TEST_F(GameTest, CancelledTouchLeavesTheFloatGoing) {
  startQuietRun();
  engine::Touch touch;
  touch.id = 1;
  touch.location = {240, 240};
  game->touchBegan(touch);
  frames(25);
  ASSERT_EQ(game->_ninjaState, game::NinjaStateFloating);
  // Cancelling forgets the touch but leaves the selected side and the float as they were.
  game->touchCancelled(touch);
  EXPECT_EQ(game->_selectedSide, data::DirectionRight);
  frames(30);
  EXPECT_EQ(game->_ninjaState, game::NinjaStateFloating);
  game->touchEnded(touch);
  EXPECT_EQ(game->_ninjaState, game::NinjaStateFloating) << "a forgotten touch has no end";
}

TEST_F(GameTest, JumpDuringALongDeflectAnimationLetsItFinishFirst) {
  startQuietRun();
  // With 0.5 s of the hit animation left, a jump keeps hit2 playing.
  game->_hitAnimationCounter = 0.5f;
  game->_ninjaAnimation->setAnimation(0, "hit2", false);
  touchBegan(240);
  EXPECT_EQ(game->_ninjaAnimation->state().current(0)->animation->name(), "hit2");
  touchEnded(240);
  // At 0.2 s left, the jump plays jump2.
  game->_hitAnimationCounter = 0.2f;
  touchBegan(240);
  EXPECT_EQ(game->_ninjaAnimation->state().current(0)->animation->name(), "jump2");
  touchEnded(240);
  // With no hit animation left, the jump plays jumpstart.
  game->_hitAnimationCounter = 0;
  touchBegan(240);
  EXPECT_EQ(game->_ninjaAnimation->state().current(0)->animation->name(), "jumpstart");
}
