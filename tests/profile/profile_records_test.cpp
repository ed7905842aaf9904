/*
 * Round-trips profiles through the keyed archive using the profile_test helpers. Player fields and
 * nanosecond score dates are expected back exactly. Achievement progress is written from, and
 * restored into, the shared catalogue objects held by the AssetManager singleton. The archived
 * version number is read back without checks. Achievements missing from the catalogue are logged
 * once and carried forward in uncataloguedAchievements. Because the catalogue is process-wide,
 * tests reset or set its progress through loadFixtureCatalogue and setProgress before relying on
 * it. A last group checks how ScoreItem compares and dates itself.
 */
#include <gtest/gtest.h>

#include "data/asset_manager.h"
#include "profile/player.h"
#include "profile/save_object.h"
#include "profile/score_item.h"
#include "profile_test_support.h"
#include "support/log_capture.h"

namespace {

using namespace std::chrono_literals;

// Returns the singleton's catalogue by reference, so progress changed through setProgress or by
// decoding shows up here directly.
const data::AchievementCatalogue& catalogue() { return data::AssetManager::instance().achievements(); }

std::shared_ptr<profile::ScoreItem> scoreAt(int32_t score, archive::Date date) {
  auto item = std::make_shared<profile::ScoreItem>();
  item->score = score;
  item->date = date;
  return item;
}

// The list is deliberately irregular: two equal 640 entries and a negative score. Each item is
// dated base plus its score in nanoseconds, so 980 gets base+980ns and -3 gets base-3ns. highScore
// stays 0 next to these entries, and the test expects 0 back, so the field is archived as set.
std::shared_ptr<profile::Player> fullProfile() {
  auto player = std::make_shared<profile::Player>();
  player->runBefore = true;
  player->userName = "Player";
  player->gcName = "Local Ninja";
  player->level = 1;
  player->currentTip = 4;
  player->highScore = 0;
  player->longestCombo = 23;
  // Dates to the nanosecond, so a rounding archive would fail the exact comparison.
  const archive::Date base = archive::Date(1712345678901234567ns);
  for (int32_t score : {980, 640, 640, 120, -3}) player->highScores.push_back(scoreAt(score, base + score * 1ns));
  return player;
}

// Progress is set before archiving and zeroed right after. Any progress seen after decoding can
// then only have come from the archive.
TEST(ProfileRecords, AFullProfileRoundTripsWithDatesBitExactAndProgressIntoTheSharedAchievements) {
  profile_test::loadFixtureCatalogue();
  profile_test::setProgress("zorpa_test_deflect", 37, false, false);
  profile_test::setProgress("zorpa_test_medal", 1, true, false);  // achieved, its popup still to come
  profile_test::setProgress("zorpa_test_combo", 10, true, true);
  auto player = fullProfile();
  const std::string bytes = profile_test::archivedSave(player);
  for (const auto& [identifier, achievement] : catalogue()) profile_test::setProgress(identifier, 0, false, false);

  auto saved = profile_test::decodedSave(bytes);
  ASSERT_TRUE(saved && saved->player);
  EXPECT_EQ(saved->version, profile::SaveObject::kCurrentVersion);
  const profile::Player& decoded = *saved->player;
  EXPECT_TRUE(decoded.runBefore);
  EXPECT_EQ(decoded.userName, "Player");
  EXPECT_EQ(decoded.gcName, "Local Ninja");
  EXPECT_EQ(decoded.level, 1);
  EXPECT_EQ(decoded.currentTip, 4);
  EXPECT_EQ(decoded.highScore, 0u);
  EXPECT_EQ(decoded.longestCombo, 23);
  ASSERT_EQ(decoded.highScores.size(), player->highScores.size());
  for (size_t i = 0; i < decoded.highScores.size(); ++i) {
    SCOPED_TRACE(i);
    // isEqual needs the same score and the same date (see the ScoreItem test below), so this also
    // checks each nanosecond date.
    EXPECT_TRUE(decoded.highScores[i]->isEqual(*player->highScores[i]));
  }
  const data::Achievement& deflect = *catalogue().at("zorpa_test_deflect");
  const data::Achievement& medal = *catalogue().at("zorpa_test_medal");
  const data::Achievement& combo = *catalogue().at("zorpa_test_combo");
  EXPECT_EQ(deflect.value, 37);
  EXPECT_FALSE(deflect.achieved);
  EXPECT_EQ(medal.value, 1);
  EXPECT_TRUE(medal.achieved);
  EXPECT_FALSE(medal.shown);
  EXPECT_EQ(combo.value, 10);
  EXPECT_TRUE(combo.achieved && combo.shown);
  // The decoded profile holds the catalogue's own objects, not copies.
  ASSERT_TRUE(decoded.achievements);
  ASSERT_EQ(decoded.achievements->size(), 3u);
  for (const auto& [identifier, achievement] : catalogue())
    EXPECT_EQ(decoded.achievements->at(identifier), achievement);
}

// A new Player has no names. The archive is expected to leave out their keys entirely, and to
// write highScore as a number object holding 0.
TEST(ProfileRecords, AnEmptyProfileArchivesNoNamesAndHighScoreAsANumberObject) {
  auto player = std::make_shared<profile::Player>();
  const std::string bytes = profile_test::archivedSave(player);
  EXPECT_EQ(bytes.find("userName"), std::string::npos);
  EXPECT_EQ(bytes.find("gcName"), std::string::npos);
  EXPECT_NE(bytes.find(R"("highScore":{"obj":{"$number":0}})"), std::string::npos);
  auto saved = profile_test::decodedSave(bytes);
  ASSERT_TRUE(saved && saved->player);
  // Absent names come back empty, and runBefore comes back false when it was never set.
  EXPECT_FALSE(saved->player->userName);
  EXPECT_FALSE(saved->player->gcName);
  EXPECT_TRUE(saved->player->highScores.empty());
  EXPECT_FALSE(saved->player->runBefore);
}

// Versions above, below and at the current one, and a negative one, all decode without complaint
// and keep the number written.
TEST(ProfileRecords, TheArchivedVersionIsNeverChecked) {
  for (int32_t version : {100, 0, 7, -1}) {
    SCOPED_TRACE(version);
    auto saved = profile_test::decodedSave(profile_test::archivedSave(fullProfile(), version));
    ASSERT_TRUE(saved && saved->player);
    EXPECT_EQ(saved->version, version);
    EXPECT_EQ(saved->player->longestCombo, 23);
  }
}

TEST(ProfileRecords, ASaveWithoutAPlayerReadsAsNothing) {
  // A save whose player is null is expected to decode to nothing, not to a save without a player.
  EXPECT_FALSE(profile_test::decodedSave(profile_test::archivedSave(nullptr)));
}

// compare looks at the score only, so 50 against 50 one nanosecond later is equal in order but not
// isEqual. isEqual needs matching dates, and intValue returns the score.
TEST(ProfileRecords, ScoreItemsCompareByScoreAndAreEqualOnlyWithTheSameDate) {
  const archive::Date day = archive::Date(1700000000s);
  struct Case {
    int32_t score;
    archive::Date date;
    int32_t otherScore;
    archive::Date otherDate;
    std::strong_ordering order;
    bool equal;
  };
  const Case cases[] = {
      {50, day, 50, day + 1ns, std::strong_ordering::equal, false},
      {50, day, 50, day, std::strong_ordering::equal, true},
      {40, day, 50, day, std::strong_ordering::less, false},
      {60, day + 5s, 50, day, std::strong_ordering::greater, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    auto item = scoreAt(c.score, c.date);
    auto other = scoreAt(c.otherScore, c.otherDate);
    EXPECT_EQ(item->compare(*other), c.order);
    EXPECT_EQ(item->isEqual(*other), c.equal);
    EXPECT_EQ(item->intValue(), c.score);
  }
}

// scoreWithInt dates the item from system_clock. The date must fall between two readings taken
// around the call.
TEST(ProfileRecords, ANewScoreIsDatedNow) {
  const auto before = std::chrono::system_clock::now();
  auto item = profile::ScoreItem::scoreWithInt(321);
  EXPECT_EQ(item->score, 321);
  EXPECT_GE(item->date, before);
  EXPECT_LE(item->date, std::chrono::system_clock::now());
}

}  // namespace

namespace {

// Every test in this fixture starts from the fixture catalogue with all progress reset.
class ProfileAchievements : public testing::Test {
 protected:
  void SetUp() override { profile_test::loadFixtureCatalogue(); }
};

TEST_F(ProfileAchievements, AnAchievementTheCatalogueLacksIsLoggedOnceAndWrittenBackByEverySave) {
  auto player = std::make_shared<profile::Player>();
  auto gone = std::make_shared<data::Achievement>();
  gone->identifier = "zorpa_gone";
  gone->value = 5;
  gone->achieved = true;
  // The player holds an achievement the catalogue lacks, next to the catalogue's own medal object.
  player->achievements =
      data::AchievementCatalogue{{"zorpa_gone", gone}, {"zorpa_test_medal", catalogue().at("zorpa_test_medal")}};
  profile_test::setProgress("zorpa_test_medal", 1, true, true);
  const std::string bytes = profile_test::archivedSave(player);

  // After archiving, the medal is cleared and deflect is changed. Deflect was not in the player's
  // map, so decoding is expected to leave its live value of 12 alone. The medal is expected back
  // with shown set.
  profile_test::setProgress("zorpa_test_medal", 0, false, false);
  profile_test::setProgress("zorpa_test_deflect", 12, false, false);
  testing_support::LogCapture log;
  auto saved = profile_test::decodedSave(bytes);
  ASSERT_TRUE(saved && saved->player && saved->player->achievements);
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{"Loading achievements. Achievement zorpa_gone not found in XML data."}));
  EXPECT_TRUE(catalogue().at("zorpa_test_medal")->shown);
  EXPECT_EQ(catalogue().at("zorpa_test_deflect")->value, 12);
  // The decoded map holds the full catalogue of three and drops the unknown identifier. That
  // identifier is only logged, once.
  EXPECT_EQ(saved->player->achievements->size(), 3u);
  EXPECT_FALSE(saved->player->achievements->contains("zorpa_gone"));

  // Kept aside as read, through any number of saves, and reported only the first time.
  for (int save = 0; save < 2; ++save) saved = profile_test::decodedSave(profile_test::archivedSave(saved->player));
  ASSERT_TRUE(saved && saved->player);
  EXPECT_EQ(log.lines().size(), 1u);
  ASSERT_TRUE(saved->player->uncataloguedAchievements.contains("zorpa_gone"));
  const data::Achievement& kept = *saved->player->uncataloguedAchievements.at("zorpa_gone");
  EXPECT_EQ(kept.value, 5);
  EXPECT_TRUE(kept.achieved);
  EXPECT_FALSE(kept.shown);
}

TEST_F(ProfileAchievements, AProfileMadeBeforeTheCatalogueStillArchivesTheLiveProgress) {
  auto player = std::make_shared<profile::Player>();
  // With no map at all, archiving still writes the catalogue's live progress. Decoding then
  // restores the medal's achieved and shown flags.
  player->achievements.reset();  // as made at start-up, before the catalogue was loaded
  profile_test::setProgress("zorpa_test_medal", 1, true, true);
  const std::string bytes = profile_test::archivedSave(player);
  EXPECT_NE(bytes.find("zorpa_test_medal"), std::string::npos);

  profile_test::setProgress("zorpa_test_medal", 0, false, false);
  auto saved = profile_test::decodedSave(bytes);
  ASSERT_TRUE(saved && saved->player && saved->player->achievements);
  EXPECT_EQ(saved->player->achievements->size(), 3u);
  EXPECT_TRUE(catalogue().at("zorpa_test_medal")->achieved);
  EXPECT_TRUE(catalogue().at("zorpa_test_medal")->shown);
}

TEST_F(ProfileAchievements, AnArchiveWithoutAchievementsGivesTheWholeCatalogueUnchanged) {
  // A hand-written archive with no achievements entry. Decoding fills the player's map from the
  // catalogue and leaves deflect's live value of 5 untouched.
  const std::string bytes = R"({"$archiver":"zorpa-keyed-archive","$version":1,"$top":{"data":{"obj":{
    "$class":"SaveObject","$entries":{"player":{"obj":{"$class":"Player","$entries":{"longestCombo":{"i32":4}}}}}}}}})";
  profile_test::setProgress("zorpa_test_deflect", 5, false, false);
  auto saved = profile_test::decodedSave(bytes);
  ASSERT_TRUE(saved && saved->player && saved->player->achievements);
  EXPECT_EQ(saved->player->longestCombo, 4);
  EXPECT_EQ(saved->player->achievements->size(), 3u);
  EXPECT_EQ(catalogue().at("zorpa_test_deflect")->value, 5);
}

// Each decode writes its archived progress into the shared catalogue, so the last archive decoded
// wins. Decoding the first archive after the second brings back value 3 and not achieved.
TEST_F(ProfileAchievements, DecodingTwoArchivesLeavesTheLastOnesProgress) {
  profile_test::setProgress("zorpa_test_combo", 3, false, false);
  const std::string first = profile_test::archivedSave(std::make_shared<profile::Player>());
  profile_test::setProgress("zorpa_test_combo", 10, true, false);
  const std::string second = profile_test::archivedSave(std::make_shared<profile::Player>());
  ASSERT_TRUE(profile_test::decodedSave(second));
  ASSERT_TRUE(profile_test::decodedSave(first));
  EXPECT_EQ(catalogue().at("zorpa_test_combo")->value, 3);
  EXPECT_FALSE(catalogue().at("zorpa_test_combo")->achieved);
}

}  // namespace
