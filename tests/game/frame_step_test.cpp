// A stalled frame in real time reaches the run as the shell's longest step: the run then stands where the
// normal frames that step stands for would have left it, instead of being flung ahead by the length of the stall.
#include <cmath>
#include <functional>

#include "game/game_fixture.h"
#include "os/random.h"
#include "shell/shell.h"

namespace {

// What a player sees of a run: a trap met while standing, then a held jump under way.
struct RunAfterSteps {
  game::GameState state;
  int score;
  bool trapDeflected;
  float trapX;
  game::NinjaState ninjaState;
  float ninjaY, ninjaSpeed, poleBase;
};

}  // namespace

class FrameStep : public GameTest {
 protected:
  // The same run played twice, each step of it once as `step` says.
  RunAfterSteps play(const std::function<void()>& step) {
    os::Random::instance().seed(7);
    startQuietRun(data::DirectionRight);
    // A shuriken comes in from the right at chest height, its leading edge 70 points from his middle; it crosses
    // the deflect box's edge, 40 points out, within the step.
    auto trap = launch("Shuriken", {c() + 70, ninjaY() + 40}, -600);
    trap->setPosition(trap->position().x + trap->contentSize().width / 2, trap->position().y);
    step();
    RunAfterSteps seen{};
    seen.trapDeflected = !trap->active;
    seen.trapX = trap->position().x;
    touchBegan(W() * 3 / 4);
    step();
    seen.state = game->_state;
    seen.score = game->score();
    seen.ninjaState = game->_ninjaState;
    seen.ninjaY = ninjaY();
    seen.ninjaSpeed = game->_ninjaSpeed;
    seen.poleBase = game->_ninjaBasePosition;
    return seen;
  }
};

TEST_F(FrameStep, AStalledFrameMovesTheRunAsTheFramesItStandsFor) {
  const int framesInTheLongestStep = static_cast<int>(std::lround(shell::kLongestRealTimeStep / kDt));
  ASSERT_GE(framesInTheLongestStep, 2);
  const RunAfterSteps normal = play([&] { frames(framesInTheLongestStep); });
  // A fresh layer for the second way, as the fixture makes one for each test.
  TearDown();
  SetUp();
  const RunAfterSteps stalled = play([&] { frames(1, static_cast<float>(shell::kLongestRealTimeStep)); });

  ASSERT_EQ(normal.state, game::GameStatePlaying);
  ASSERT_TRUE(normal.trapDeflected);
  EXPECT_EQ(stalled.state, game::GameStatePlaying);
  EXPECT_TRUE(stalled.trapDeflected) << "the trap must not pass through the ninja within one long step";
  EXPECT_EQ(stalled.score, normal.score);
  EXPECT_NEAR(stalled.trapX, normal.trapX, 1.0f);
  EXPECT_EQ(stalled.ninjaState, normal.ninjaState);
  // A jump's speed falls at a steady rate, so it ends alike; the height differs by what one long step of it
  // leaves out (a few points of a jump of some 150).
  EXPECT_NEAR(stalled.ninjaSpeed, normal.ninjaSpeed, 1.0f);
  EXPECT_NEAR(stalled.ninjaY, normal.ninjaY, 8.0f);
  EXPECT_NEAR(stalled.poleBase, normal.poleBase, 1.0f);
}
