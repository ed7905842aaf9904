#include "profile/game_manager.h"

#include <gtest/gtest.h>

#include <thread>

#include "data/asset_manager.h"
#include "os/files.h"
#include "os/paths.h"
#include "profile/document_manager.h"
#include "profile_test_support.h"
#include "support/log_capture.h"

namespace fs = std::filesystem;

namespace {

class GameManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    package = profile_test::freshDocuments();
    profile_test::loadFixtureCatalogue();
    game().setupNewGame();
    // A refresh empties the store's entries left by an earlier test.
    game().loadGame(profile::GameManager::kProfileName);
    profile_test::settle();
  }

  static profile::GameManager& game() { return profile::GameManager::instance(); }

  // A start of the game: a new profile, then the saved one is loaded.
  void restart() {
    game().setupNewGame();
    game().loadGame(profile::GameManager::kProfileName);
    profile_test::settle();
  }

  fs::path package;
};

TEST_F(GameManagerTest, ANewProfileIsNamedPlayerAtLevelOne) {
  auto player = game().localPlayer();
  ASSERT_TRUE(player);
  EXPECT_EQ(player->userName, "Player");
  EXPECT_EQ(player->level, 1);
  EXPECT_FALSE(player->runBefore);
  EXPECT_EQ(player->currentTip, 0);
  EXPECT_EQ(player->longestCombo, 0);
  EXPECT_TRUE(player->highScores.empty());
}

TEST_F(GameManagerTest, WithoutASaveTheNewProfileStaysAndTheFirstSaveKeepsTheFirstSessionsAchievements) {
  auto fresh = game().localPlayer();
  fresh->achievements.reset();  // made at start-up, before the catalogue was loaded
  EXPECT_EQ(game().localPlayer(), fresh);
  EXPECT_FALSE(fs::exists(package));

  fresh->longestCombo = 12;
  fresh->highScores.push_back(profile::ScoreItem::scoreWithInt(300));
  profile_test::setProgress("zorpa_test_medal", 1, true, true);
  game().saveGame(profile::GameManager::kProfileName);
  profile_test::settle();

  ASSERT_TRUE(fs::exists(package / "data.data"));
  auto reloaded = game().localPlayer();
  ASSERT_TRUE(reloaded);
  EXPECT_NE(reloaded, fresh);  // the decoded copy replaced the profile
  EXPECT_EQ(reloaded->longestCombo, 12);
  ASSERT_EQ(reloaded->highScores.size(), 1u);
  EXPECT_TRUE(reloaded->highScores[0]->isEqual(*fresh->highScores[0]));
  ASSERT_TRUE(reloaded->achievements);
  EXPECT_EQ(reloaded->achievements->size(), 3u);

  // The next start finds the first session's achievement on disk.
  profile_test::setProgress("zorpa_test_medal", 0, false, false);
  restart();
  const data::Achievement& medal = *data::AssetManager::instance().achievements().at("zorpa_test_medal");
  EXPECT_EQ(medal.value, 1);
  EXPECT_TRUE(medal.achieved && medal.shown);
}

TEST_F(GameManagerTest, TheProfileSurvivesARestart) {
  auto player = game().localPlayer();
  player->runBefore = true;
  player->currentTip = 2;
  player->longestCombo = 31;
  player->highScores.push_back(profile::ScoreItem::scoreWithInt(700));
  player->highScores.push_back(profile::ScoreItem::scoreWithInt(90));
  game().saveGame(profile::GameManager::kProfileName);
  profile_test::settle();

  restart();
  auto loaded = game().localPlayer();
  ASSERT_TRUE(loaded);
  EXPECT_TRUE(loaded->runBefore);
  EXPECT_EQ(loaded->currentTip, 2);
  EXPECT_EQ(loaded->longestCombo, 31);
  ASSERT_EQ(loaded->highScores.size(), 2u);
  EXPECT_EQ(loaded->highScores[0]->score, 700);
  EXPECT_TRUE(loaded->highScores[1]->isEqual(*player->highScores[1]));
}

TEST_F(GameManagerTest, EverySaveIsReadBack) {
  int found = 0;
  auto before = game().localPlayer();
  for (int i = 1; i <= 2; ++i) {
    game().localPlayer()->longestCombo = i;
    game().saveGame(profile::GameManager::kProfileName);
    profile_test::settle();
    auto now = game().localPlayer();
    found += now != before ? 1 : 0;
    EXPECT_EQ(now->longestCombo, i);
    before = now;
  }
  EXPECT_EQ(found, 2);
}

TEST_F(GameManagerTest, LoadingAnyNameLoadsTheProfilePackage) {
  game().localPlayer()->longestCombo = 8;
  game().saveGame(profile::GameManager::kProfileName);
  profile_test::settle();
  game().setupNewGame();
  EXPECT_TRUE(game().loadGame("anything"));
  profile_test::settle();
  EXPECT_EQ(game().localPlayer()->longestCombo, 8);
}

TEST_F(GameManagerTest, ADamagedSaveIsOneLineNamingItAndTheGameGoesOnWithANewProfile) {
  const fs::path member = package / "data.data";
  const fs::path aside = package / "data.data.damaged-1";
  const struct {
    std::string bytes;
    const char* why;
  } cases[] = {
      {R"({"$archiver":"zorpa-keyed-archive","$top":{"data":{"obj":{"$cl)", "not a JSON document"},
      {R"({"$top":{}})", "not a keyed archive"},
      {R"({"$archiver":"zorpa-keyed-archive","$top":{"data":{"obj":{"$class":"Nope","$entries":{}}}}})",
       "an unknown class Nope"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    fs::remove(aside);
    ASSERT_TRUE(os::writeFileAtomically(member, c.bytes));
    testing_support::LogCapture log;
    restart();
    auto player = game().localPlayer();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->userName, "Player");
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"#Error: DocumentManager cannot read " + member.string() +
                                       " (not a readable archive: " + c.why + "); moved to " + aside.string()});
    EXPECT_EQ(os::readFile(aside), c.bytes);
  }

  game().localPlayer()->longestCombo = 5;
  game().saveGame(profile::GameManager::kProfileName);
  profile_test::settle();
  EXPECT_EQ(game().localPlayer()->longestCombo, 5);
  EXPECT_EQ(os::readFile(aside), cases[2].bytes);

  restart();
  EXPECT_EQ(game().localPlayer()->longestCombo, 5);
}

TEST_F(GameManagerTest, AProfilePackageThatLinksToItselfIsOneLineNamingItAndIsSetAside) {
  fs::create_symlink(package.filename(), package);
  testing_support::LogCapture log;
  restart();
  EXPECT_EQ(game().localPlayer()->userName, "Player");
  fs::path aside = package;
  aside += ".damaged-1";
  EXPECT_EQ(log.lines(), std::vector<std::string>{"#Error: DocumentManager cannot read " + package.string() +
                                                  " (a link that loops); moved to " + aside.string()});
  EXPECT_EQ(fs::read_symlink(aside), package.filename());

  game().localPlayer()->longestCombo = 6;
  game().saveGame(profile::GameManager::kProfileName);
  profile_test::settle();
  restart();
  EXPECT_EQ(game().localPlayer()->longestCombo, 6);
}

TEST_F(GameManagerTest, APackageWithoutItsMemberKeepsTheCurrentProfile) {
  fs::create_directories(package);
  auto fresh = game().localPlayer();
  fresh->longestCombo = 4;
  testing_support::LogCapture log;
  game().loadGame(profile::GameManager::kProfileName);
  profile_test::settle();
  EXPECT_EQ(game().localPlayer(), fresh);
  EXPECT_TRUE(log.contains("#Error: DocumentManager cannot find file data.data"));
}

TEST_F(GameManagerTest, ASaveFromTheLoadingThreadIsTakenOnTheMainQueue) {
  game().localPlayer()->longestCombo = 17;
  std::thread loader([] { profile::GameManager::instance().saveGame(profile::GameManager::kProfileName); });
  loader.join();
  EXPECT_FALSE(fs::exists(package));
  profile_test::settle();
  EXPECT_EQ(game().localPlayer()->longestCombo, 17);
  EXPECT_TRUE(fs::exists(package / "data.data"));
}

// The game's own achievement file, damaged in the ways a player's disk or an editor damages it: the profile saved
// while it was damaged still carries every achievement's progress, so the good file brings it all back.
TEST_F(GameManagerTest, ADamagedAchievementFileNeverCostsTheSavedProgress) {
  const std::string good = os::readFile(fs::path(ZORPA_RESOURCES_DIR) / "XML" / "achievements.xml").value();
  struct Damage {
    const char* what;
    std::optional<std::string> file;  // nothing: the file is missing
  };
  std::string nonAscii = good;
  nonAscii.insert(nonAscii.find("name=\"") + 6, "\xC3\xA9");
  std::string syntax = good;
  syntax.insert(syntax.find("<Achievement"), "<Achievement identifier=\"broken\" <");
  const Damage damages[] = {
      {"a non-ASCII byte in a name", nonAscii}, {"an early syntax error", syntax}, {"a missing file", std::nullopt}};

  const data::AchievementCatalogue fixture = data::AssetManager::instance().achievements();
  const fs::path bundle = os::Paths::bundleDir();
  const fs::path copy = os::Paths::dataDir() / "bundle-copy";
  // A start of the game over the bundle copy holding that achievement file.
  auto startWith = [&](const std::optional<std::string>& file) {
    fs::remove_all(copy);
    fs::create_directories(copy / "XML");
    if (file) {
      ASSERT_TRUE(os::writeFileAtomically(copy / "XML" / "achievements.xml", *file));
    }
    os::Paths::setBundleDir(copy);
    data::AssetManager assets;
    assets.loadAchievements();
    os::Paths::setBundleDir(bundle);
    data::AssetManager::instance().setAchievements(assets.achievements());
    restart();
  };
  testing_support::LogCapture log;
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.what);
    profile_test::freshDocuments();
    startWith(good);
    const data::AchievementCatalogue& catalogue = data::AssetManager::instance().achievements();
    ASSERT_EQ(catalogue.size(), 24u);
    std::map<std::string, std::tuple<int32_t, bool, bool>> progress;
    int32_t n = 0;
    for (const auto& [identifier, achievement] : catalogue) {
      ++n;
      progress[identifier] = {n, n % 3 == 0, n % 6 == 0};
      std::tie(achievement->value, achievement->achieved, achievement->shown) = progress[identifier];
    }
    game().saveGame(profile::GameManager::kProfileName);
    profile_test::settle();

    startWith(damage.file);
    ASSERT_LT(data::AssetManager::instance().achievements().size(), 24u)
        << "the damage must cost the catalogue entries";
    game().localPlayer()->highScores.push_back(profile::ScoreItem::scoreWithInt(77));  // a run that saves
    game().saveGame(profile::GameManager::kProfileName);
    profile_test::settle();

    startWith(good);
    ASSERT_EQ(game().localPlayer()->highScores.size(), 1u);
    EXPECT_EQ(game().localPlayer()->highScores[0]->score, 77);
    for (const auto& [identifier, achievement] : data::AssetManager::instance().achievements())
      EXPECT_EQ(std::tie(achievement->value, achievement->achieved, achievement->shown), progress.at(identifier))
          << identifier;
  }
  data::AssetManager::instance().setAchievements(fixture);
  // Each missing achievement is reported once, however many loads and saves meet it.
  std::set<std::string> reported;
  for (const std::string& line : log.lines())
    if (line.find("not found in XML data") != std::string::npos) {
      EXPECT_TRUE(reported.insert(line).second) << line;
    }
  EXPECT_FALSE(reported.empty());
}

}  // namespace
