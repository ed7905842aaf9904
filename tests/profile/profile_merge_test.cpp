/*
 * Tests the merge of saved profile versions. The merge joins high scores highest first, without
 * duplicates and up to a limit. It keeps the furthest progress of each achievement, and
 * mergeVersionsInto folds the first-run flag, the tip and the uncatalogued achievements into the
 * current player. Two helpers turn lists of (score, day) pairs into SaveObjects and turn merged
 * items back into pairs, so each case table compares plain vectors.
 */
#include "profile/profile_merge.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using Scores = std::vector<std::pair<int32_t, int>>;  // score, day of the date

// Builds a save whose player holds one ScoreItem per pair, in the given order. Each item is dated
// a whole number of days after archive::Date's zero point, so {50, 1} becomes score 50 dated 24
// hours after the epoch.
std::shared_ptr<profile::SaveObject> versionWith(const Scores& scores) {
  auto saved = std::make_shared<profile::SaveObject>();
  saved->player = std::make_shared<profile::Player>();
  for (const auto& [score, day] : scores) {
    auto item = std::make_shared<profile::ScoreItem>();
    item->score = score;
    item->date = archive::Date{} + std::chrono::hours(24 * day);
    saved->player->highScores.push_back(item);
  }
  return saved;
}

// Turns the date back into days by integer division of whole hours by 24, which truncates. Only
// dates built by versionWith come back unchanged.
Scores scoresOf(const std::vector<std::shared_ptr<profile::ScoreItem>>& items) {
  Scores scores;
  for (const auto& item : items)
    scores.emplace_back(
        item->score,
        static_cast<int>(std::chrono::duration_cast<std::chrono::hours>(item->date.time_since_epoch()).count() / 24));
  return scores;
}

TEST(ProfileMerge, HighScoresOfAllVersionsJoinWithoutCopiesHighestFirstAtMostFive) {
  struct Case {
    const char* what;
    std::vector<Scores> versions;
    Scores merged;
  };
  // In the fourth case the copies of 9@1 and 9@2 come from three versions in different orders, yet
  // each is expected once. A duplicate is therefore recognised by score and date together, not
  // only when copies sit next to each other. Equal scores are expected newest date first.
  const Case cases[] = {
      {"the same entry in both versions is kept once",
       {{{50, 1}, {40, 2}}, {{50, 1}, {30, 3}}},
       {{50, 1}, {40, 2}, {30, 3}}},
      {"seven distinct scores keep the five highest",
       {{{70, 1}, {50, 2}, {30, 3}, {10, 4}}, {{60, 5}, {40, 6}, {20, 7}}},
       {{70, 1}, {60, 5}, {50, 2}, {40, 6}, {30, 3}}},
      {"equal scores of different dates all stay, newest first",
       {{{9, 1}, {9, 2}, {9, 3}}, {{9, 4}, {9, 5}, {9, 6}}},
       {{9, 6}, {9, 5}, {9, 4}, {9, 3}, {9, 2}}},
      {"copies split by an equal score of another date are still one entry",
       {{{9, 1}, {9, 2}}, {{9, 2}, {9, 1}}, {{9, 1}}},
       {{9, 2}, {9, 1}}},
      {"no high scores anywhere", {{}, {}}, {}},
      {"a single entry", {{{5, 1}}, {}}, {{5, 1}}},
  };
  for (const Case& c : cases) {
    std::vector<std::shared_ptr<profile::SaveObject>> versions;
    for (const Scores& scores : c.versions) versions.push_back(versionWith(scores));
    // The limit is 5 in every case. The seven distinct scores of the second case are cut to the
    // five highest: 70, 60, 50, 40 and 30.
    EXPECT_EQ(scoresOf(profile::mergedHighScores(versions, 5)), c.merged) << c.what;
  }
}

TEST(ProfileMerge, AchievementProgressKeepsTheFurthestOfEitherSide) {
  struct Case {
    const char* what;
    profile::AchievementProgress mine;
    profile::AchievementProgress theirs;
    profile::AchievementProgress kept;
  };
  // Each progress is {value, achieved, shown}. The expected result keeps the larger value, and
  // achieved or shown set on either side stays set.
  const Case cases[] = {
      {"higher value wins", {3, false, false}, {7, false, false}, {7, false, false}},
      {"a lower value never lowers", {7, false, false}, {3, false, false}, {7, false, false}},
      {"achieved on either side stays achieved", {1, true, false}, {9, false, false}, {9, true, false}},
      {"a shown popup is not shown again", {1, true, true}, {1, true, false}, {1, true, true}},
  };
  for (const Case& c : cases) {
    profile::AchievementProgressByIdentifier into{{"a", c.mine}};
    profile::mergeProgress(into, {{"a", c.theirs}, {"only_theirs", c.theirs}});
    EXPECT_EQ(into.at("a").value, c.kept.value) << c.what;
    EXPECT_EQ(into.at("a").achieved, c.kept.achieved) << c.what;
    EXPECT_EQ(into.at("a").shown, c.kept.shown) << c.what;
    EXPECT_EQ(into.at("only_theirs").value, c.theirs.value) << c.what;
  }
}

TEST(ProfileMerge, TheFirstRunFlagStaysSetAndTheTipIsThatOfTheVersionPlayedLast) {
  struct Profile {
    bool runBefore;
    int32_t tip;
    Scores scores;
  };
  struct Case {
    const char* what;
    Profile current;
    std::vector<Profile> versions;
    bool runBefore;
    int32_t tip;
  };
  // Each entry is {runBefore, tip, scores}. The expected tip follows the version whose high score
  // has the newest date, not the highest score. In the first case 80@day2 beats 90@day1, so the
  // tip is 3, and in the third case day 9 beats day 2, so the tip is 1. With no scores anywhere
  // the larger tip (5) is expected. When both newest entries fall on day 1, the first version's
  // tip 2 is expected. runBefore ends true whenever any profile has it set.
  const Case cases[] = {
      {"at start-up, into the new profile", {false, 0, {}}, {{true, 3, {{80, 2}}}, {true, 5, {{90, 1}}}}, true, 3},
      {"one version has the flag", {false, 0, {}}, {{false, 2, {{5, 1}}}, {true, 1, {{6, 1}}}}, true, 2},
      {"a tip that wrapped round is still the one to show",
       {false, 0, {}},
       {{true, 1, {{5, 9}}}, {true, 6, {{50, 2}}}},
       true,
       1},
      {"no high score anywhere: the larger tip", {false, 0, {}}, {{true, 3, {}}, {false, 5, {}}}, true, 5},
      {"the current profile's tip moved on since its entry was saved",
       {true, 4, {{30, 3}}},
       {{true, 3, {{30, 3}}}, {true, 2, {{10, 1}}}},
       true,
       4},
  };
  for (const Case& c : cases) {
    profile::Player current;
    current.runBefore = c.current.runBefore;
    current.currentTip = c.current.tip;
    // The current player takes its items from a throwaway save built by versionWith.
    current.highScores = versionWith(c.current.scores)->player->highScores;
    std::vector<std::shared_ptr<profile::SaveObject>> versions;
    for (const Profile& profile : c.versions) {
      versions.push_back(versionWith(profile.scores));
      versions.back()->player->runBefore = profile.runBefore;
      versions.back()->player->currentTip = profile.tip;
    }
    profile::mergeVersionsInto(current, versions, 5);
    EXPECT_EQ(current.runBefore, c.runBefore) << c.what;
    EXPECT_EQ(current.currentTip, c.tip) << c.what;
    // The expected list is computed from the versions alone. In the last case the current player's
    // 30@3 also appears in a version, so it is covered.
    EXPECT_EQ(scoresOf(current.highScores), scoresOf(profile::mergedHighScores(versions, 5))) << c.what;
  }
}

// Progress across the current player and both versions is 2, 5 and 3, so 5 is expected. achieved
// is set only in the second version, yet it is expected to stay set. "older" exists only in the
// second version and is expected to be added.
TEST(ProfileMerge, AchievementsTheCatalogueLacksKeepTheFurthestProgressOfAnyVersion) {
  auto achievement = [](int32_t value, bool achieved) {
    auto made = std::make_shared<data::Achievement>();
    made->value = value;
    made->achieved = achieved;
    return made;
  };
  profile::Player current;
  current.uncataloguedAchievements = {{"gone", achievement(2, false)}};
  auto first = versionWith({});
  first->player->uncataloguedAchievements = {{"gone", achievement(5, false)}};
  auto second = versionWith({});
  second->player->uncataloguedAchievements = {{"gone", achievement(3, true)}, {"older", achievement(1, true)}};
  profile::mergeVersionsInto(current, {first, second}, 5);
  ASSERT_EQ(current.uncataloguedAchievements.size(), 2u);
  EXPECT_EQ(current.uncataloguedAchievements.at("gone")->value, 5);
  EXPECT_TRUE(current.uncataloguedAchievements.at("gone")->achieved);
  EXPECT_TRUE(current.uncataloguedAchievements.at("older")->achieved);
  // This check reads the version's own object after the merge, to confirm the merge did not change
  // it.
  EXPECT_EQ(second->player->uncataloguedAchievements.at("older")->value, 1) << "the versions are left as read";
}

}  // namespace
