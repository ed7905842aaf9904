#include "profile/game_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <thread>

#include "data/asset_manager.h"
#include "os/files.h"
#include "os/main_queue.h"
#include "os/operation_queue.h"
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

  // What the tests follow of a profile: the next tip, the best combo, the high scores and a medal's progress.
  struct Outcome {
    int32_t tip, combo;
    std::vector<int32_t> scores;
    int32_t medal;
    bool operator==(const Outcome&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Outcome& o) {
      out << "tip " << o.tip << ", combo " << o.combo << ", medal " << o.medal << ", scores";
      for (int32_t score : o.scores) out << " " << score;
      return out;
    }
  };
  static Outcome outcome() {
    auto player = game().localPlayer();
    Outcome o{player->currentTip,
              player->longestCombo,
              {},
              data::AssetManager::instance().achievements().at("zorpa_test_medal")->value};
    for (const auto& item : player->highScores) o.scores.push_back(item->score);
    return o;
  }
  // What a run and its score screen change, as the game does it: on the current profile and the live catalogue.
  static void play(int32_t tip, int32_t combo, int32_t score, int32_t medal) {
    auto player = game().localPlayer();
    player->currentTip = tip;
    player->longestCombo = combo;
    if (score > 0) player->highScores.insert(player->highScores.begin(), profile::ScoreItem::scoreWithInt(score));
    profile_test::setProgress("zorpa_test_medal", medal, false, false);
  }

  // Holds the file worker from now until it goes out of scope: the file work queued meanwhile waits, as it does on a
  // busy machine.
  class FileWorkHold {
   public:
    FileWorkHold() {
      os::OperationQueue::instance().addOperation([held = released_.get_future().share()] { held.wait(); });
    }
    ~FileWorkHold() { released_.set_value(); }

   private:
    std::promise<void> released_;
  };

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

  EXPECT_EQ(game().localPlayer(), fresh) << "reading back what was saved changes nothing";
  auto saved = profile_test::decodedSave(os::readFile(package / "data.data").value_or(""));
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->player->longestCombo, 12);
  ASSERT_EQ(saved->player->highScores.size(), 1u);
  EXPECT_TRUE(saved->player->highScores[0]->isEqual(*fresh->highScores[0]));
  ASSERT_TRUE(saved->player->achievements);
  EXPECT_EQ(saved->player->achievements->size(), 3u);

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

// A save asked for while there is no profile writes nothing: a package without a player would read as damaged and
// take the place of the good one.
TEST_F(GameManagerTest, WithoutAProfileASaveWritesNothingAndSaysSo) {
  game().saveGame(profile::GameManager::kProfileName);
  profile_test::settle();
  const std::string saved = os::readFile(package / "data.data").value_or("");
  ASSERT_FALSE(saved.empty());

  game().setLocalPlayer(nullptr);
  testing_support::LogCapture log;
  game().saveGame(profile::GameManager::kProfileName);
  profile_test::settle();
  EXPECT_EQ(log.lines(), std::vector<std::string>{"#Error: GameManager has no profile to save"});
  EXPECT_EQ(os::readFile(package / "data.data"), saved);
  game().setupNewGame();
}

// What a player changes while a save is still on its way to the disk and back: the file work of a busy machine is
// held at one moment, the change is made then, and the work goes on. Whatever the profile holds after that, the
// next save and the next start must hold too.
TEST_F(GameManagerTest, AChangeMadeWhileASaveIsUnderWayIsKeptAndAnotherDevicesProfileIsTakenIn) {
  enum class Moment { writing, readingBack };
  const struct {
    const char* what;
    Moment moment;
    std::function<void()> meanwhile;
    Outcome expected;
  } cases[] = {
      {"the tip bar tapped and a run played while the save is written",
       Moment::writing,
       [] { play(/*tip=*/4, /*combo=*/30, /*score=*/0, /*medal=*/2); },
       {4, 30, {500}, 2}},
      {"a run played while the save is read back",
       Moment::readingBack,
       [] { play(/*tip=*/4, /*combo=*/30, /*score=*/0, /*medal=*/2); },
       {4, 30, {500}, 2}},
      {"a second run saved, and a third one played, while the first save is read back",
       Moment::readingBack,
       [] {
         play(/*tip=*/4, /*combo=*/30, /*score=*/600, /*medal=*/2);
         game().saveGame(profile::GameManager::kProfileName);
         play(/*tip=*/5, /*combo=*/35, /*score=*/0, /*medal=*/3);
       },
       {5, 35, {600, 500}, 3}},
      // Within one tick of a coarse file clock, as older kernels keep file times: the package looks unchanged by
      // its times alone.
      {"another device's profile lands while the save is read back",
       Moment::readingBack,
       [this] {
         auto theirs = std::make_shared<profile::Player>();
         theirs->currentTip = 9;
         theirs->longestCombo = 40;
         theirs->highScores.push_back(profile::ScoreItem::scoreWithInt(900));
         profile_test::setProgress("zorpa_test_medal", 7, false, false);
         const fs::path member = package / "data.data";
         const auto ours = std::pair(fs::last_write_time(package), fs::last_write_time(member));
         ASSERT_TRUE(os::writeFileAtomically(member, profile_test::archivedSave(theirs)));
         fs::last_write_time(member, ours.second);
         fs::last_write_time(package, ours.first);
         profile_test::setProgress("zorpa_test_medal", 1, false, false);
       },
       {9, 40, {900}, 7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    profile_test::freshDocuments();
    profile_test::loadFixtureCatalogue();
    restart();
    play(/*tip=*/3, /*combo=*/20, /*score=*/500, /*medal=*/1);  // a run ends on the score screen, which saves
    if (c.moment == Moment::writing) {
      FileWorkHold hold;
      game().saveGame(profile::GameManager::kProfileName);
      c.meanwhile();
    } else {
      game().saveGame(profile::GameManager::kProfileName);
      os::OperationQueue::instance().waitUntilAllOperationsAreFinished();  // written
      FileWorkHold hold;
      // The store lists the save, and its read-back waits behind the hold.
      while (os::MainQueue::instance().drain() != 0) continue;
      c.meanwhile();
    }
    profile_test::settle();
    EXPECT_EQ(outcome(), c.expected) << "in play";

    game().saveGame(profile::GameManager::kProfileName);
    profile_test::settle();
    profile_test::setProgress("zorpa_test_medal", 0, false, false);
    restart();
    EXPECT_EQ(outcome(), c.expected) << "after a restart";
  }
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
