// The title screen, a score screen and a frame of a run, each drawn twice without stepping the game: once with
// the engine batching quads, once drawing every quad alone in its node's space. The pixels must be the same, and
// batching must bring a run frame within 25 draw calls.
#include "engine/batching_comparison.h"
#include "engine/director.h"
#include "game/presentation_fixture.h"
#include "profile/game_manager.h"
#include "shell/touch.h"

namespace {

class BatchedFramesTest : public PresentationTest {
 protected:
  // The running scene as it stands, both ways; gives the batched frame's draw calls.
  static uint64_t expectSamePixelsBothWays(const char* screen) {
    engine::Director& director = engine::Director::instance();
    return render_testing::expectSamePixelsBothWays(*director.runningScene(), director.clearColor(), screen)
        .batched.drawCalls;
  }
};

TEST_F(BatchedFramesTest, TitleScreen) {
  profile::GameManager::instance().localPlayer()->runBefore = true;
  game->enterMainMenu();
  runFrames(40);
  expectSamePixelsBothWays("title");
}

TEST_F(BatchedFramesTest, ScoreScreen) {
  showScoreScreen();
  expectSamePixelsBothWays("score");
}

TEST_F(BatchedFramesTest, ARunInTheAir) {
  game->startNewGame();
  runFrames(70);
  engine::Director& director = engine::Director::instance();
  const float x = w * 0.75f, y = h * 0.5f;
  director.handleTouches(shell::TouchPhase::Began, {shell::Touch{1, x, y, x, y}});
  runFrames(14);
  director.handleTouches(shell::TouchPhase::Ended, {shell::Touch{1, x, y, x, y}});
  runFrames(2);
  EXPECT_LE(expectSamePixelsBothWays("run"), 25u);
}

}  // namespace
