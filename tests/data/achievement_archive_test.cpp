// Archived achievements carry their progress into the asset service's shared catalogue objects.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "archive/keyed_archive.h"
#include "data/achievement.h"
#include "data/asset_manager.h"
#include "support/log_capture.h"

namespace {

// Builds the archived side of a round trip; its name "archived name" and requirement 99 differ
// from the catalogue's "Lefty" and 3, so a test can tell whether decoding overwrote the definition
// or only the progress.
std::shared_ptr<data::Achievement> achievement(const std::string& identifier, int value, bool achieved, bool shown) {
  auto a = std::make_shared<data::Achievement>();
  a->identifier = identifier;
  a->name = "archived name";
  a->requirement = 99;
  a->value = value;
  a->achieved = achieved;
  a->shown = shown;
  return a;
}

// Encodes one achievement under the key "achievement", the same key unarchive reads back.
std::string archive(const std::shared_ptr<data::Achievement>& a) {
  archive::KeyedArchiver coder;
  coder.encodeObject(a, "achievement");
  return coder.finishEncoding();
}

// Yields null when the bytes cannot be opened as an archive, so a test's pointer comparison fails
// rather than dereferencing nothing.
std::shared_ptr<data::Achievement> unarchive(const std::string& bytes) {
  auto coder = archive::KeyedUnarchiver::forReadingWithData(bytes);
  return coder ? coder->decodeObject<data::Achievement>("achievement") : nullptr;
}

class AchievementArchive : public testing::Test {
 protected:
  // Each test starts from a catalogue holding one entry keyed "zorpa_lefty", with its progress
  // fields left at their defaults.
  void SetUp() override {
    catalogued = std::make_shared<data::Achievement>();
    catalogued->identifier = "zorpa_lefty";
    catalogued->name = "Lefty";
    catalogued->requirement = 3;
    data::AssetManager::instance().setAchievements({{"zorpa_lefty", catalogued}});
  }
  // The asset service is a shared instance, so the catalogue is emptied to keep one test's entries
  // out of the next.
  void TearDown() override { data::AssetManager::instance().setAchievements({}); }

  std::shared_ptr<data::Achievement> catalogued;
};

TEST_F(AchievementArchive, DecodingWritesProgressIntoTheCatalogueObject) {
  // Achieved but its popup not yet shown: after decoding it is still waiting for the popup.
  auto decoded = unarchive(archive(achievement("zorpa_lefty", 3, true, false)));
  // Decoding hands back the catalogue's own object, not a new one with equal contents.
  EXPECT_EQ(decoded, catalogued);
  EXPECT_EQ(catalogued->value, 3);
  EXPECT_TRUE(catalogued->achieved);
  EXPECT_FALSE(catalogued->shown);
  // Only the progress travels; the catalogue's own definition stays.
  EXPECT_EQ(catalogued->name, "Lefty");
  EXPECT_EQ(catalogued->requirement, 3);
}

// Both archives resolve to the same shared object, so the second decode overwrites the first:
// value 5 becomes 2, and achieved and shown both go back to false.
TEST_F(AchievementArchive, TheLastArchiveDecodedWins) {
  const std::string first = archive(achievement("zorpa_lefty", 5, true, true));
  const std::string second = archive(achievement("zorpa_lefty", 2, false, false));
  EXPECT_EQ(unarchive(first), catalogued);
  EXPECT_EQ(unarchive(second), catalogued);
  EXPECT_EQ(catalogued->value, 2);
  EXPECT_FALSE(catalogued->achieved);
  EXPECT_FALSE(catalogued->shown);
}

TEST_F(AchievementArchive, AnIdentifierTheCatalogueLacksGivesAnAchievementOfItsOwnWithTheArchivedProgress) {
  testing_support::LogCapture log;
  auto decoded = unarchive(archive(achievement("zorpa_gone", 4, true, true)));
  ASSERT_TRUE(decoded);
  EXPECT_NE(decoded, catalogued);
  EXPECT_EQ(decoded->identifier, "zorpa_gone");
  EXPECT_EQ(decoded->value, 4);
  EXPECT_TRUE(decoded->achieved);
  EXPECT_TRUE(decoded->shown);
  // Exactly one line: the unknown identifier is logged once and nothing else is.
  EXPECT_THAT(log.lines(), testing::ElementsAre("Loading achievements. Achievement zorpa_gone not found in XML data."));
  // The stray archive leaves the catalogue entry's progress at 0.
  EXPECT_EQ(catalogued->value, 0);
}

}  // namespace
