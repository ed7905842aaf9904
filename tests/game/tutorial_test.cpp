// The how-to-play screen, opened and closed with real touches: its three ways in, its minimum time, the OK
// button after the first cycle, the closing tap that starts the first run or only returns to the menu, and an
// animation that restarts for as long as the screen is open.
#include "engine/director.h"
#include "game/presentation_fixture.h"
#include "nodes/skeleton_animation_node.h"
#include "profile/game_manager.h"
#include "shell/touch.h"

namespace {

using engine::Vec2;

constexpr float kFrame = 1.0f / 60;

class TutorialTest : public PresentationTest {
 protected:
  void tapAt(Vec2 point) {
    engine::Director& director = engine::Director::instance();
    const shell::Touch touch{3, point.x, h - point.y, point.x, h - point.y};
    director.handleTouches(shell::TouchPhase::Began, {touch});
    director.handleTouches(shell::TouchPhase::Ended, {touch});
    runFrames(1);
  }
  // A tap low on the left, clear of every button and panel of both screens.
  void tapOpen() { tapAt({0.1f * w, (h - 419 * r) / 2}); }
  template <class Condition>
  int framesUntil(Condition condition, int limit) {
    int count = 0;
    for (; !condition() && count < limit; ++count) runFrames(1);
    return count;
  }
  void tapHowToPlayButton() {
    const auto button = firstChildOf<engine::MenuItemSprite>(*game->_tutorialMenu);
    ASSERT_TRUE(button);
    const engine::Rect box = button->worldBoundingBox();
    tapAt({box.midX(), box.midY()});
  }

  std::vector<std::shared_ptr<engine::Node>> menuChildrenTagged(int tag) const {
    std::vector<std::shared_ptr<engine::Node>> found;
    for (const auto& child : game->_menuNode->children())
      if (child->tag() == tag) found.push_back(child);
    return found;
  }
  size_t animationsOnMenu() const { return childrenOf<nodes::SkeletonAnimationNode>(*game->_menuNode).size(); }

  void expectOpenScreen() {
    EXPECT_EQ(game->state(), game::GameStateTutorial);
    EXPECT_FALSE(game->_tapToPlayLabel->isVisible());
    const auto frames = menuChildrenTagged(201);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0]->position(), (Vec2{w / 2 + 2 * r, 0.45f * h + 24 * r}));
    EXPECT_EQ(frames[0]->zOrder(), 0);
    const auto& animation = game->_tutorialAnimation;
    ASSERT_TRUE(animation);
    EXPECT_EQ(animation->parent(), game->_menuNode.get());
    EXPECT_EQ(animation->position(), (Vec2{w / 2, 0.45f * h}));
    EXPECT_FLOAT_EQ(animation->timeScale(), 1.5f);
    ASSERT_TRUE(animation->state().current(0));
    EXPECT_EQ(animation->state().current(0)->animation->name(), "animation");
    EXPECT_TRUE(animation->state().current(0)->loop);
  }
};

enum Way { FirstTapOfANewPlayer, HowToPlayButton, NewProfileAfterARun };

struct WayIn {
  const char* name;
  Way way;
  float minimum;                    // seconds before a tap may close it
  bool okButton;                    // shown when the first cycle ends within the minimum time
  game::GameState afterClosingTap;  // the first run starts with the same tap
};

void PrintTo(const WayIn& way, std::ostream* out) { *out << way.name; }

class TutorialWayTest : public TutorialTest, public testing::WithParamInterface<WayIn> {};

TEST_P(TutorialWayTest, StaysItsMinimumTimeAndItsClosingTapStartsOnlyTheFirstRun) {
  const WayIn& c = GetParam();
  auto player = profile::GameManager::instance().localPlayer();
  switch (c.way) {
    case FirstTapOfANewPlayer:
      player->runBefore = false;
      tapOpen();
      EXPECT_TRUE(player->runBefore);
      break;
    case HowToPlayButton:
      player->runBefore = true;
      game->enterMainMenu();
      tapHowToPlayButton();
      break;
    case NewProfileAfterARun:
      player->runBefore = true;
      tapOpen();
      ASSERT_EQ(game->state(), game::GameStatePlaying);
      game->_score = 5;
      game->enterMainMenu();
      player->runBefore = false;
      tapOpen();
      break;
  }
  expectOpenScreen();
  EXPECT_NEAR(game->_gameTime, c.minimum - kFrame, 1e-5) << "one frame has passed since the tap";

  tapOpen();
  EXPECT_EQ(game->state(), game::GameStateTutorial) << "too early";
  // The first cycle, 6 s as authored, ends after 4 s; only a screen still in its minimum time shows OK.
  const int waited = 2 + framesUntil([&] { return !menuChildrenTagged(202).empty(); }, 300);
  if (c.okButton) {
    EXPECT_NEAR(waited / 60.0, 4.0, 0.05);
    const auto ok = menuChildrenTagged(202);
    ASSERT_EQ(ok.size(), 2u);
    EXPECT_EQ(ok[0]->position(), (Vec2{w / 2, 0.45f * h - 160 * r}));
    EXPECT_EQ(ok[1]->position(), (Vec2{w / 2, 0.45f * h - 156 * r}));
    if (c.way == HowToPlayButton) saveFrame("how-to-play");
    runFrames(1);
  } else {
    EXPECT_TRUE(menuChildrenTagged(202).empty());
  }
  EXPECT_LE(game->_gameTime, 0);

  tapOpen();
  EXPECT_EQ(game->state(), c.afterClosingTap);
  EXPECT_TRUE(menuChildrenTagged(201).empty());
  EXPECT_TRUE(menuChildrenTagged(202).empty());
  EXPECT_EQ(animationsOnMenu(), 0u);
  if (c.afterClosingTap == game::GameStateMenu) {
    EXPECT_TRUE(game->_menuNode->isVisible());
    EXPECT_TRUE(game->_scoreScreenNode->isVisible());
    EXPECT_TRUE(game->_tapToPlayLabel->isVisible());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, TutorialWayTest,
    testing::Values(WayIn{"FirstTapOfANewPlayer", FirstTapOfANewPlayer, 10, true, game::GameStatePlaying},
                    WayIn{"HowToPlayButton", HowToPlayButton, 10, true, game::GameStatePlaying},
                    WayIn{"NewProfileAfterARun", NewProfileAfterARun, 0.1f, false, game::GameStateMenu}),
    [](const testing::TestParamInfo<WayIn>& info) { return std::string(info.param.name); });

TEST_F(TutorialTest, PressedTwiceAndLeftOpenForCyclesItStillClosesWithoutLeftovers) {
  profile::GameManager::instance().localPlayer()->runBefore = true;
  game->enterMainMenu();
  tapHowToPlayButton();
  runFrames(30);
  tapHowToPlayButton();  // the button stays live under the open screen
  EXPECT_EQ(game->state(), game::GameStateTutorial);

  // Three cycles and more: the animation restarts each time, the OK button shows once.
  for (int second = 0; second < 13; ++second) {
    runFrames(60);
    ASSERT_TRUE(game->_tutorialAnimation);
    EXPECT_EQ(game->_tutorialAnimation->parent(), game->_menuNode.get());
    EXPECT_TRUE(game->_tutorialAnimation->state().current(0)) << second << " s";
  }
  EXPECT_EQ(animationsOnMenu(), 1u) << "finished cycles leave the menu";
  EXPECT_EQ(menuChildrenTagged(202).size(), 2u);
  EXPECT_LT(game->_gameTime, -8);

  tapOpen();
  EXPECT_EQ(game->state(), game::GameStatePlaying);
  EXPECT_TRUE(menuChildrenTagged(201).empty());
  EXPECT_TRUE(menuChildrenTagged(202).empty());
  EXPECT_EQ(animationsOnMenu(), 0u);
}

}  // namespace
