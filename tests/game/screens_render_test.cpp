// The title screen, a score screen and a frame of a run drawn headless on this device and saved as PNGs in the
// build tree, to be looked at; the checks read back a few pixels that only the finished screens have.
#include "engine/director.h"
#include "game/presentation_fixture.h"
#include "profile/game_manager.h"
#include "shell/touch.h"

namespace {

using ScreensRenderTest = PresentationTest;

// The pixel at (x, y) points from the bottom-left of a frame of the device.
engine::Color4B at(const engine::Image& frame, float x, float y, float h) {
  const float scale = frame.height / h;
  return pixelAt(frame, static_cast<int>(x * scale), static_cast<int>((h - y) * scale));
}

bool near(engine::Color4B a, engine::Color4B b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

TEST_F(ScreensRenderTest, TitleScreen) {
  profile::GameManager::instance().localPlayer()->runBefore = true;
  game->enterMainMenu();
  runFrames(40);
  const engine::Image frame = saveFrame("title");
  ASSERT_GT(frame.width, 0);
  // The logo covers the middle of the sky at its centre height.
  const engine::Color4B logo = at(frame, w / 2, 350 * r, h);
  EXPECT_FALSE(near(logo, {38, 70, 101, 255}, 12));
}

TEST_F(ScreensRenderTest, ScoreScreen) {
  showScoreScreen();
  const engine::Image frame = saveFrame("score");
  ASSERT_GT(frame.width, 0);
  // The translucent panel colour shows in the empty middle of the high-score panel.
  const auto& panel = *game->_scoreScreenNode->getChildByTag(120);
  // Between the button column and the score column.
  const engine::Vec2 inside{panel.position().x + 0.12f * panel.contentSize().width,
                            panel.position().y - 0.5f * panel.contentSize().height};
  const engine::Color4B seen = at(frame, inside.x, inside.y, h);
  EXPECT_GT(seen.r, 50);
  EXPECT_GT(seen.b, seen.g);
}

TEST_F(ScreensRenderTest, ARunInTheAir) {
  game->startNewGame();
  runFrames(70);
  engine::Director& director = engine::Director::instance();
  const float x = w * 0.75f, y = h * 0.5f;  // the right half, in window points from the top-left
  director.handleTouches(shell::TouchPhase::Began, {shell::Touch{1, x, y, x, y}});
  runFrames(14);
  director.handleTouches(shell::TouchPhase::Ended, {shell::Touch{1, x, y, x, y}});
  runFrames(2);
  const engine::Image frame = saveFrame("run");
  ASSERT_GT(frame.width, 0);
  EXPECT_TRUE(game->_hudNode->isVisible());
  EXPECT_FALSE(game->_menuNode->isVisible());
  // The overdrive meter's frame at the bottom centre.
  const engine::Color4B meter = at(frame, w / 2, 10 * r + 14 * r, h);
  EXPECT_FALSE(near(meter, {38, 70, 101, 255}, 12));
}

}  // namespace
