// A finished run on the score screen: the five best scores with this run's row marked, the best combo, the medal
// with its achievement, the combo rank and the rotating tips.
#include <filesystem>
#include <map>
#include <optional>

#include "data/asset_manager.h"
#include "game/presentation_fixture.h"
#include "nodes/skeleton_animation_node.h"
#include "os/files.h"
#include "os/localized_strings.h"
#include "profile/document_manager.h"
#include "profile/game_manager.h"
#include "support/main_queue_wait.h"

namespace {

// Colour of a score row or combo line that is not marked; kHighlighted is the colour of the one
// marked as this run's.
constexpr engine::Color3B kScoreText{252, 72, 76};
constexpr engine::Color3B kHighlighted{245, 205, 83};

// Keeps only achievement increases, in call order and with duplicates, so a test can compare the
// whole list; every other report is dropped.
class RecordedTracking : public game::TrackingReports {
 public:
  void reportAchievementType(data::AchievementType, int) override {}
  void increaseAchievementIdentifier(const std::string& identifier, int value) override {
    increases.emplace_back(identifier, value);
  }
  void reportAchievementIdentifier(const std::string&, int) override {}
  void reportScore(int64_t, const std::string&) override {}
  std::vector<std::pair<std::string, int>> increases;
};

class HighScoresTest : public PresentationTest {
 protected:
  // The base SetUp must run first, since it creates the game that receives this fixture's
  // tracking.
  void SetUp() override {
    PresentationTest::SetUp();
    game->setTracking(tracking);
  }

  // The local player lives on a singleton, so every change a test makes here stays until the next
  // case or test overwrites it.
  std::shared_ptr<profile::Player> player() const { return profile::GameManager::instance().localPlayer(); }

  // Stores the scores in the order given, with no sorting, so callers pass them from highest to
  // lowest.
  void setHighScores(const std::vector<int>& scores) {
    player()->highScores.clear();
    for (int s : scores) player()->highScores.push_back(profile::ScoreItem::scoreWithInt(s));
  }
  std::vector<int> highScores() const {
    std::vector<int> scores;
    for (const auto& item : player()->highScores) scores.push_back(item->score);
    return scores;
  }

  // Dereferences the child without a check: the score screen must already hold a child with this
  // tag.
  engine::Node& panel(int tag) const { return *game->_scoreScreenNode->getChildByTag(tag); }

  // The score rows of the high-score panel, top to bottom (the combo line, in its larger font, excluded).
  std::vector<std::shared_ptr<nodes::DoubleStrokedLabel>> rows() const {
    std::vector<std::shared_ptr<nodes::DoubleStrokedLabel>> found;
    for (const auto& label : childrenOf<nodes::DoubleStrokedLabel>(panel(120)))
      if (label->fontSize() == rowFontSize()) found.push_back(label);
    return found;
  }
  std::shared_ptr<nodes::DoubleStrokedLabel> comboLine() const {
    for (const auto& label : childrenOf<nodes::DoubleStrokedLabel>(panel(120)))
      if (label->fontSize() == 34 * r) return label;
    return nullptr;
  }
  // The "new" markers are found by their localized text, so a marked row and a marked combo line
  // each add one.
  std::vector<std::shared_ptr<nodes::DoubleStrokedLabel>> markers() const {
    std::vector<std::shared_ptr<nodes::DoubleStrokedLabel>> found;
    for (const auto& label : childrenOf<nodes::DoubleStrokedLabel>(panel(120)))
      if (label->string() == os::localizedString("new_score")) found.push_back(label);
    return found;
  }
  // At r = 1 this gives 22 × 1 = 22; at r = 2 it gives 24 × 2 = 48.
  float rowFontSize() const { return (r < 2 ? 22 : 24) * r; }

  // Sets the run's results directly and draws the score screen. The returned flag is what the
  // tests read as "the run changed the profile".
  bool finishRun(int score, int longestCombo = 0) {
    game->_score = score;
    game->_longestCombo = longestCombo;
    return game->drawHighScores();
  }

  // Each fixture instance builds a fresh recorder, so increases starts empty in every test.
  std::shared_ptr<RecordedTracking> tracking = std::make_shared<RecordedTracking>();
};

// A row is marked even when the list does not change. With a score of 100 against a lowest of 100,
// row 4 shows 100 and is marked. With a score of 400, only the first of the two 400 rows is
// marked.
TEST_F(HighScoresTest, TheRunEntersTheFiveBestAndTheFirstRowShowingItsScoreIsMarked) {
  const struct {
    std::vector<int> before;
    int score;
    std::vector<int> after;
    bool entered;
    std::optional<size_t> markedRow;
  } cases[] = {
      {{}, 0, {}, false, std::nullopt},           // 0 never enters
      {{}, 120, {120}, true, 0},                  // the first score
      {{300, 200}, 50, {300, 200, 50}, true, 2},  // a list not yet full
      {{500, 400, 300, 200, 100}, 50, {500, 400, 300, 200, 100}, false, std::nullopt},
      {{500, 400, 300, 200, 100}, 100, {500, 400, 300, 200, 100}, false, 4},  // equal to the lowest: stays out
      {{500, 400, 300, 200, 100}, 150, {500, 400, 300, 200, 150}, true, 4},
      {{500, 400, 300, 200, 100}, 400, {500, 400, 400, 300, 200}, true, 1},  // only the upper 400
  };
  // Each case resets the list and sets the stored combo to 0, so a combo of 0 never counts as a
  // better combo.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "score " << c.score << " over " << c.before.size() << " entries");
    setHighScores(c.before);
    player()->longestCombo = 0;
    const bool changed = finishRun(c.score);
    EXPECT_EQ(highScores(), c.after);
    // Scores below 100 earn no medal here, so only the list can change the profile.
    if (c.score < 100) {
      EXPECT_EQ(changed, c.entered);
    } else {
      // Every score of 100 or more in these cases earns a medal, and a medal changes the profile
      // whether or not the list does.
      EXPECT_TRUE(changed);
    }

    const auto shown = rows();
    ASSERT_EQ(shown.size(), c.after.size());
    for (size_t i = 0; i < shown.size(); ++i) {
      EXPECT_EQ(shown[i]->string(), std::to_string(c.after[i]));
      // An empty optional never equals an index, so no row is marked in those cases.
      EXPECT_EQ(shown[i]->textColor(), c.markedRow == i ? kHighlighted : kScoreText) << "row " << i;
      EXPECT_FLOAT_EQ(shown[i]->outline2Size(), 3);
      EXPECT_FLOAT_EQ(shown[i]->position().x, 0.745f * panel(120).contentSize().width);
    }
    // Down from 0.91 of the panel's height, each row 1.1 of its own height below the last. A row is measured while
    // its outer outline is 4, one point thicker on each side than the finished row's 3.
    for (size_t i = 0; i < shown.size(); ++i) {
      // Example: a row 30 high is measured as 32, so row 2 is expected at 0.91·H − 2 × 32 × 1.1 =
      // 0.91·H − 70.4.
      const float measured = shown[i]->contentSize().height + 2;
      EXPECT_NEAR(shown[i]->position().y,
                  0.91f * panel(120).contentSize().height - static_cast<float>(i) * measured * 1.1f, 1e-3)
          << "row " << i;
    }
    const auto marks = markers();
    ASSERT_EQ(marks.size(), c.markedRow ? 1u : 0u);
    if (c.markedRow) {
      const auto& row = *shown[*c.markedRow];
      // The marker sits about 0.4 row heights below its row's position, to the right of the row,
      // and runs one action.
      EXPECT_NEAR(marks[0]->position().y, row.position().y - 0.4f * row.contentSize().height, 1.0f);
      EXPECT_GT(marks[0]->position().x, row.position().x);
      EXPECT_EQ(marks[0]->numberOfRunningActions(), 1u);
    }
  }
}

// Every file of the saved package with its time of writing and its bytes.
std::map<std::filesystem::path, std::pair<std::filesystem::file_time_type, std::string>> filesOf(
    const std::filesystem::path& package) {
  // Keyed by path, so two snapshots compare the same way whatever order the directory walk takes.
  std::map<std::filesystem::path, std::pair<std::filesystem::file_time_type, std::string>> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(package)) {
    if (!entry.is_regular_file()) continue;
    // The write time is kept as well as the bytes, so a rewrite with identical content still makes
    // the snapshots differ. An unreadable file counts as empty.
    files[entry.path()] = {entry.last_write_time(), os::readFile(entry.path()).value_or("")};
  }
  return files;
}

TEST_F(HighScoresTest, TheScoreScreenRewritesTheSaveOnlyWhenTheRunChangedTheProfile) {
  setHighScores({500, 400, 300, 200, 100});
  player()->longestCombo = 7;
  // The save package is named by the profile name, a dot and the save extension, inside the
  // documents location.
  const auto package = profile::DocumentManager::instance().getDocURL(std::string(profile::GameManager::kProfileName) +
                                                                      "." + profile::GameManager::kSaveExtension);
  // A run that enters the list: saved.
  game->_score = 150;
  game->_longestCombo = 3;
  // Leaving for the main menu is what runs the score screen and, when the profile changed, the
  // save.
  game->enterMainMenu();
  testing_support::settle();  // the save and the reload that follows it
  ASSERT_TRUE(std::filesystem::exists(package));
  const auto saved = filesOf(package);
  ASSERT_FALSE(saved.empty());

  // Below the list, no better combo, no medal: the tip moves on, but the save is left as it is.
  game->_score = 60;
  game->_longestCombo = 7;
  game->enterMainMenu();
  testing_support::settle();
  // Equal maps mean the same files with the same write times and bytes: nothing was rewritten.
  EXPECT_EQ(filesOf(package), saved);

  // A better combo alone is a change.
  game->_score = 60;
  game->_longestCombo = 8;
  game->enterMainMenu();
  testing_support::settle();
  EXPECT_NE(filesOf(package), saved);
  // Read after the reload, so the stored value of 8 came back from the rewritten save.
  EXPECT_EQ(player()->longestCombo, 8) << "the reloaded profile";
}

TEST_F(HighScoresTest, ABetterComboIsStoredAndMarkedAnEqualOneIsNot) {
  player()->longestCombo = 7;
  // A score of 0 neither enters the list nor earns a medal, so only the combo could change the
  // profile here, and an equal combo does not.
  EXPECT_FALSE(finishRun(0, 7));
  EXPECT_EQ(player()->longestCombo, 7);
  ASSERT_TRUE(comboLine());
  EXPECT_EQ(comboLine()->string(), "7");
  EXPECT_EQ(comboLine()->textColor(), kScoreText);
  EXPECT_TRUE(markers().empty());

  EXPECT_TRUE(finishRun(0, 9));
  EXPECT_EQ(player()->longestCombo, 9);
  EXPECT_EQ(comboLine()->string(), "9");
  EXPECT_EQ(comboLine()->textColor(), kHighlighted);
  EXPECT_EQ(markers().size(), 1u);
  // W holds the panel's whole size, not just its width.
  const auto& W = panel(120).contentSize();
  EXPECT_FLOAT_EQ(comboLine()->position().x, 0.745f * W.width);
  EXPECT_FLOAT_EQ(comboLine()->position().y, 0.19f * W.height);
}

TEST_F(HighScoresTest, FontSizesFollowTheDevice) {
  setHighScores({});
  finishRun(40);
  ASSERT_EQ(rows().size(), 1u);
  // At r = 1 the row size is 22; at r = 2 it is 48, as rowFontSize gives.
  EXPECT_FLOAT_EQ(rows()[0]->fontSize(), r < 2 ? 22 : 48);
  EXPECT_FLOAT_EQ(comboLine()->fontSize(), 34 * r);
  EXPECT_FLOAT_EQ(markers()[0]->fontSize(), 17 * r);
  const auto yourScore = firstChildOf<nodes::DoubleStrokedLabel>(panel(121));
  ASSERT_TRUE(yourScore);
  EXPECT_EQ(yourScore->string(), "40");
  EXPECT_FLOAT_EQ(yourScore->fontSize(), 32 * r);
  EXPECT_EQ(yourScore->position(), (engine::Vec2{panel(121).contentSize().width / 2, 40 * r}));
  // The five rows, with the largest numbers, stand clear of the best-combo title below them on this device.
  setHighScores({88888, 88888, 88888, 88888, 88888});
  finishRun(0);
  const auto all = rows();
  ASSERT_EQ(all.size(), 5u);
  std::shared_ptr<nodes::StrokedLabel> title;
  for (const auto& label : childrenOf<nodes::StrokedLabel>(*game->_scoreScreenNode))
    if (label->string() == os::localizedString("best_combo")) title = label;
  ASSERT_TRUE(title);
  // Y grows upward, so the lowest row's bottom must not dip below the title's top.
  EXPECT_GE(all[4]->worldBoundingBox().minY(), title->worldBoundingBox().maxY());
}

// A score of 260 earns the silver medal. The achievement lives on the asset singleton, so its
// flags are put back at the end for later tests.
TEST_F(HighScoresTest, TheBestEarnedMedalShowsAndAdvancesItsAchievement) {
  auto achievement = data::AssetManager::instance().achievements().at("zorpa_silver_medal");
  achievement->achieved = true;
  achievement->shown = false;
  finishRun(260);
  // Exactly one increase, by 1, for the best medal earned; no lower medal is reported as well.
  EXPECT_EQ(tracking->increases, (std::vector<std::pair<std::string, int>>{{"zorpa_silver_medal", 1}}));
  EXPECT_TRUE(achievement->shown);

  auto& yours = panel(121);
  const auto medal = firstChildOf<nodes::SkeletonAnimationNode>(yours);
  ASSERT_TRUE(medal);
  // The medal stands at 0.127 of the panel's width and 0.54 of its height.
  EXPECT_EQ(medal->position(), (engine::Vec2{0.127f * yours.contentSize().width, 0.54f * yours.contentSize().height}));
  std::shared_ptr<nodes::DoubleStrokedLabel> caption;
  for (const auto& label : childrenOf<nodes::DoubleStrokedLabel>(yours))
    if (label->string() == "Silver") caption = label;
  ASSERT_TRUE(caption);
  EXPECT_EQ(caption->textColor(), (engine::Color3B{0xDC, 0xE3, 0xEA}));
  EXPECT_FLOAT_EQ(caption->position().y, 0.233f * yours.contentSize().height);
  achievement->achieved = false;
  achievement->shown = false;
}

// With 120 the bronze medal's increase is still reported, but an achievement that is not yet
// achieved is not marked as shown.
TEST_F(HighScoresTest, AnAchievementNotYetAchievedIsNotQueued) {
  auto achievement = data::AssetManager::instance().achievements().at("zorpa_bronze_medal");
  achievement->achieved = false;
  achievement->shown = false;
  finishRun(120);
  EXPECT_EQ(tracking->increases.size(), 1u);
  EXPECT_FALSE(achievement->shown);
}

// With a full list and a score of 60 there is no medal, no increase and no change. A child still
// sits at the medal's x, a little lower, at half the height.
TEST_F(HighScoresTest, NoMedalBelowEveryThresholdAndTheEarlierOfEqualThresholds) {
  setHighScores({500, 400, 300, 200, 100});
  EXPECT_FALSE(finishRun(60));
  EXPECT_FALSE(firstChildOf<nodes::SkeletonAnimationNode>(panel(121)));
  EXPECT_TRUE(tracking->increases.empty());
  auto& yours = panel(121);
  bool noMedal = false;
  for (const auto& child : yours.children())
    if (child->position() == engine::Vec2{0.127f * yours.contentSize().width, 0.5f * yours.contentSize().height})
      noMedal = true;
  EXPECT_TRUE(noMedal);

  data::AssetManager& assets = data::AssetManager::instance();
  const auto bundled = assets.medals();
  // The copies let the thresholds be changed without altering the bundled medals, which are put
  // back afterwards.
  auto first = std::make_shared<data::Medal>(*bundled.at(0)), second = std::make_shared<data::Medal>(*bundled.at(1));
  first->name = "First";
  second->name = "Second";
  // Both thresholds come to 60 (2 × 30 and 3 × 20), the run's score, so the earlier medal in the
  // list must win.
  first->score = 2, first->scoreMultiplier = 30;
  second->score = 3, second->scoreMultiplier = 20;
  assets.setMedals({first, second});
  finishRun(60);
  EXPECT_EQ(tracking->increases.back().first, first->achievementID);
  assets.setMedals(bundled);
}

TEST_F(HighScoresTest, RankIsTheLongestReachedByTheBestCombo) {
  const struct {
    int bestCombo;
    std::optional<std::string> rank;
  } cases[] = {{0, "Pupil"}, {9, "Student"}, {10, "Warrior"}, {45, "Legend"}};
  for (const auto& c : cases) {
    player()->longestCombo = c.bestCombo;
    game->getCurrentRank();
    ASSERT_TRUE(game->_currentRank) << c.bestCombo;
    EXPECT_EQ(game->_currentRank->name, *c.rank);
  }
  data::AssetManager& assets = data::AssetManager::instance();
  const auto bundled = assets.ranks();
  auto early = std::make_shared<data::Rank>(), late = std::make_shared<data::Rank>();
  // Two ranks with the same length: a best combo of 2 reaches neither, so there is no rank; 3
  // reaches both, and the earlier one is taken.
  early->comboLength = late->comboLength = 3;
  assets.setRanks({early, late});
  player()->longestCombo = 2;
  game->getCurrentRank();
  EXPECT_FALSE(game->_currentRank);
  player()->longestCombo = 3;
  game->getCurrentRank();
  EXPECT_EQ(game->_currentRank, early);
  assets.setRanks(bundled);
}

TEST_F(HighScoresTest, TipsCycleInDataOrderAndTheIndexIsKeptOnTheProfile) {
  const auto& tips = data::AssetManager::instance().tips();
  ASSERT_GE(tips.size(), 2u);
  auto& bar = *game->_tipSprite;
  const struct {
    int before, shown, after;
  } cases[] = {{0, 0, 1}, {1, 1, 2}, {static_cast<int>(tips.size()), 0, 1}, {-3, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    player()->currentTip = c.before;
    game->showNewTip();
    ASSERT_EQ(bar.childrenCount(), 1u);
    const auto tip = firstChildOf<nodes::StrokedLabel>(bar);
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->string(), tips[static_cast<size_t>(c.shown)]->text);
    EXPECT_EQ(player()->currentTip, c.after);
    EXPECT_EQ(tip->fontName(), "Marker Felt");
    EXPECT_EQ(tip->anchorPoint(), (engine::Vec2{0, 0.5f}));
    EXPECT_EQ(tip->position(), (engine::Vec2{0.21f * bar.contentSize().width, 0.5f * bar.contentSize().height}));
    // The tip's right edge stays within 0.98 of the bar, with 0.01 of rounding slack.
    EXPECT_LE(tip->boundingBox().maxX(), 0.98f * bar.contentSize().width + 0.01f);
  }
}

TEST_F(HighScoresTest, ALongTipIsSqueezedWidthwiseOnly) {
  data::AssetManager& assets = data::AssetManager::instance();
  const auto bundled = assets.tips();
  auto longTip = std::make_shared<data::NinjaTip>();
  longTip->text = "A tip far too long for the bar, going on and on about traps and poles and rice";
  assets.setTips({longTip});
  player()->currentTip = 0;
  game->showNewTip();
  const auto tip = firstChildOf<nodes::StrokedLabel>(*game->_tipSprite);
  ASSERT_TRUE(tip);
  // An overlong tip is scaled down until it takes exactly 0.77 of the bar's width, while its
  // height keeps scale 1.
  EXPECT_NEAR(tip->scaleX() * tip->contentSize().width, 0.77f * game->_tipSprite->contentSize().width, 0.01f);
  EXPECT_FLOAT_EQ(tip->scaleY(), 1);

  assets.setTips({});
  // With no tips the bar is left empty rather than holding a label.
  game->showNewTip();
  EXPECT_EQ(game->_tipSprite->childrenCount(), 0u);
  assets.setTips(bundled);
}

TEST_F(HighScoresTest, EveryScoreScreenShowsTheNextTip) {
  player()->currentTip = 0;
  finishRun(0);
  finishRun(0);
  // Every score screen advances the tip by one, so two screens take the index from 0 to 2.
  EXPECT_EQ(player()->currentTip, 2);
}

}  // namespace
