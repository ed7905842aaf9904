// The run HUD: its parts for this device, their drawing order, and when it shows.
#include "game/presentation_fixture.h"

namespace {

using HudTest = PresentationTest;

TEST_F(HudTest, HoldsTheScoreTheMeterAndTwoHiddenSlotsSizedForTheDevice) {
  ASSERT_TRUE(game->_hudNode);
  EXPECT_EQ(game->_hudNode->parent(), game.get());
  EXPECT_EQ(game->_hudNode->zOrder(), 1);

  const auto& score = *game->_scoreLabel;
  EXPECT_EQ(score.string(), "");
  EXPECT_FLOAT_EQ(score.fontSize(), static_cast<float>(static_cast<int>(30 * r)));
  EXPECT_EQ(score.outlineSize(), static_cast<int>(3 * r));
  EXPECT_EQ(score.position(), (engine::Vec2{w / 2, h - 80 * r}));
  EXPECT_EQ(score.zOrder(), 11);

  // The meter frame is centred with its bottom 10r above the screen's; the bar sits inside it, under its art.
  auto* frame = dynamic_cast<engine::Sprite*>(game->_overdriveBar->parent());
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->parent(), game->_hudNode.get());
  EXPECT_EQ(frame->anchorPoint(), (engine::Vec2{0, 0}));
  EXPECT_FLOAT_EQ(frame->position().x + frame->contentSize().width / 2, w / 2);
  EXPECT_FLOAT_EQ(frame->position().y, 10 * r);
  EXPECT_EQ(game->_overdriveBarSize, (engine::Size{159 * r, 12 * r}));
  EXPECT_EQ(game->_overdriveBar->rectSize(), game->_overdriveBarSize);
  EXPECT_EQ(game->_overdriveBar->position(), (engine::Vec2{5 * r, 1.5f * r}));
  EXPECT_EQ(game->_overdriveBar->zOrder(), -1);
  EXPECT_EQ(game->_overdriveBar->borderColor(), game->_superBarBorderColor);
  // The opening in the frame's art holds the whole bar.
  EXPECT_GE(frame->contentSize().width, 5 * r + 159 * r);
  EXPECT_GE(frame->contentSize().height, 1.5f * r + 12 * r);

  const auto& cheer = *game->_cheerLabel;
  EXPECT_FALSE(cheer.isVisible());
  EXPECT_EQ(cheer.position(), (engine::Vec2{w / 2, 45 * r}));
  EXPECT_FLOAT_EQ(cheer.fontSize(), 25 * r);
  EXPECT_FLOAT_EQ(cheer.outline1Size(), 0.5f * r);
  EXPECT_FLOAT_EQ(cheer.outline2Size(), 3 * r);
  EXPECT_FALSE(game->_bonusLabel->isVisible());

  // Drawing order: the frame (bar under it), the cheer, the bonus banner, and the score on top.
  const auto& parts = game->_hudNode->children();
  ASSERT_EQ(parts.size(), 4u);
  EXPECT_EQ(parts[0].get(), frame);
  EXPECT_EQ(parts[1], game->_cheerLabel);
  EXPECT_EQ(parts[2], game->_bonusLabel);
  EXPECT_EQ(parts[3], game->_scoreLabel);
}

TEST_F(HudTest, ShowsDuringARunOnly) {
  EXPECT_FALSE(game->_hudNode->isVisible());
  game->startNewGame();
  EXPECT_TRUE(game->_hudNode->isVisible());
  EXPECT_EQ(game->_scoreLabel->string(), "0");
  game->enterMainMenu();
  EXPECT_FALSE(game->_hudNode->isVisible());
}

}  // namespace
