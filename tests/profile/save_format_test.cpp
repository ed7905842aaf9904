// The save format is pinned by a package that an earlier build wrote (fixtures/save_format, never to be changed):
// every build must read each of its fields, and write the profile back in the same form. A renamed key, entry
// kind or class name would otherwise pass every round-trip test and reset every player's progress on upgrade.
#include <gtest/gtest.h>

#include "data/asset_manager.h"
#include "os/files.h"
#include "profile/game_manager.h"
#include "profile_test_support.h"

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

const fs::path kPinnedPackage = fs::path(ZORPA_TEST_FIXTURES) / "save_format" / "zorpa.ktz";

struct Progress {
  const char* identifier;
  int32_t value;
  bool achieved, shown;
};

TEST(SaveFormat, APackageWrittenByAnEarlierBuildLoadsWithEveryField) {
  const fs::path package = profile_test::freshDocuments();
  profile_test::loadFixtureCatalogue();
  fs::copy(kPinnedPackage, package, fs::copy_options::recursive);
  profile::GameManager& game = profile::GameManager::instance();
  game.setupNewGame();
  game.loadGame(profile::GameManager::kProfileName);
  profile_test::settle();

  const auto player = game.localPlayer();
  ASSERT_TRUE(player);
  EXPECT_TRUE(player->runBefore);
  EXPECT_EQ(player->userName, "Ninja Tester");
  EXPECT_EQ(player->gcName, "Local Ninja");
  EXPECT_EQ(player->level, 7);
  EXPECT_EQ(player->currentTip, 3);
  EXPECT_EQ(player->highScore, 4242u);
  EXPECT_EQ(player->longestCombo, 23);

  // 2026-12-12 21:00:00.123456789 UTC and around it, to the nanosecond.
  const archive::Date base(1797109200123456789ns);
  const std::pair<int32_t, archive::Date> scores[] = {{512, base + 1h}, {300, base}, {12, base - 24h + 1ns}};
  ASSERT_EQ(player->highScores.size(), std::size(scores));
  for (size_t i = 0; i < std::size(scores); ++i) {
    EXPECT_EQ(player->highScores[i]->score, scores[i].first) << i;
    EXPECT_EQ(player->highScores[i]->date, scores[i].second) << i;
  }

  const Progress progress[] = {
      {"zorpa_test_deflect", 42, false, false},  // in progress
      {"zorpa_test_medal", 1, true, true},       // achieved, its popup shown
      {"zorpa_test_combo", 10, true, false},     // achieved, its popup still to come
  };
  const auto& catalogue = data::AssetManager::instance().achievements();
  ASSERT_TRUE(player->achievements);
  for (const Progress& expected : progress) {
    SCOPED_TRACE(expected.identifier);
    const auto& achievement = catalogue.at(expected.identifier);
    EXPECT_EQ(achievement->value, expected.value);
    EXPECT_EQ(achievement->achieved, expected.achieved);
    EXPECT_EQ(achievement->shown, expected.shown);
    EXPECT_EQ(player->achievements->at(expected.identifier), achievement);
  }

  // Saved again, the profile is written in the very form it was read from.
  game.saveGame(profile::GameManager::kProfileName);
  profile_test::settle();
  EXPECT_EQ(os::readFile(package / "data.data"), os::readFile(kPinnedPackage / "data.data"));
}

}  // namespace
