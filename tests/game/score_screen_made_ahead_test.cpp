// The session's first score screen, whose labels are made ahead while the ninja falls into the pond, one a frame:
// it shows the labels made ahead, and what the fall left over it makes itself. Later score screens take their
// images back from the outlined-image cache instead, so nothing is made ahead for them. (That the screen looks
// the same as when it made every label itself, the headless run checks against a reference.)
#include <set>

#include "engine/batching_comparison.h"
#include "engine/director.h"
#include "game/presentation_fixture.h"
#include "profile/game_manager.h"

namespace {

class ScoreScreenMadeAheadTest : public PresentationTest {
 protected:
  // Loses a run of 300 with a best combo of 14 over five stored high scores (the score screen shows five rows,
  // the combo, two markers, the score, the tip and the silver medal's caption), the ninja falling from `height`
  // points above the water; runs frames until the score screen is up. Returns the labels made ahead.
  std::set<const engine::Node*> loseRun(float height) {
    endRunOverFiveHighScores();
    game->_state = game::GameStateLost;
    game->_ninjaState = game::NinjaStateFalling;
    game->_ninjaNode->setPosition(game->_ninjaNode->position().x, height * r);
    std::set<const engine::Node*> madeAhead;
    for (int frame = 0; frame < 600 && game->state() != game::GameStateMenu; ++frame) {
      runFrames(1);
      for (const auto& [order, label] : game->_labelsMadeAhead.made()) madeAhead.insert(label.get());
    }
    EXPECT_EQ(game->state(), game::GameStateMenu);
    return madeAhead;
  }

  // The labels of the high-score panel, the your-score panel and the tip bar.
  std::vector<std::shared_ptr<engine::LabelTTF>> shownLabels() const {
    std::vector<std::shared_ptr<engine::LabelTTF>> shown;
    for (int tag : {120, 121, 122})
      for (auto& label : childrenOf<engine::LabelTTF>(*game->_scoreScreenNode->getChildByTag(tag)))
        shown.push_back(label);
    return shown;
  }
};

TEST_F(ScoreScreenMadeAheadTest, TheFirstScoreScreenShowsTheLabelsMadeWhileTheNinjaFell) {
  const struct {
    const char* fall;
    float height;
    size_t madeAhead;
  } falls[] = {
      {"from high above: every label made ahead", 300, 11},
      {"from just above the water: the screen makes the rest", -36, 5},
  };
  for (const auto& fall : falls) {
    SCOPED_TRACE(fall.fall);
    TearDown();
    SetUp();
    const auto madeAhead = loseRun(fall.height);
    const auto shown = shownLabels();
    ASSERT_EQ(shown.size(), 11u);
    size_t shownMadeAhead = 0;
    for (const auto& label : shown) shownMadeAhead += madeAhead.count(label.get());
    EXPECT_EQ(madeAhead.size(), fall.madeAhead);
    EXPECT_EQ(shownMadeAhead, madeAhead.size()) << "every label made ahead is shown";
    EXPECT_TRUE(game->_labelsMadeAhead.made().empty());
    // Their images lie on the image atlas's page with the others': no more draw calls than the screen's own.
    engine::Director& director = engine::Director::instance();
    EXPECT_LE(render_testing::drawDevice(*director.runningScene(), director.clearColor(), true).drawCalls,
              kScoreScreenMostDrawCalls);
  }
}

TEST_F(ScoreScreenMadeAheadTest, LaterScoreScreensAreNotMadeAhead) {
  loseRun(300);
  game->startNewGame();
  game->_state = game::GameStateLost;
  game->_ninjaState = game::NinjaStateFalling;
  for (int frame = 0; frame < 600 && game->state() != game::GameStateMenu; ++frame) {
    runFrames(1);
    EXPECT_TRUE(game->_labelsMadeAhead.made().empty()) << "frame " << frame;
  }
  EXPECT_EQ(game->state(), game::GameStateMenu);
}

}  // namespace
