// The iCloud choice over the folder-backed container: prompts and answers, moves between the local folder and the
// container, the container query, and the merge of conflicting versions of the save.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <thread>

#include "data/asset_manager.h"
#include "os/device.h"
#include "os/files.h"
#include "os/paths.h"
#include "os/settings.h"
#include "os/user_defaults.h"
#include "profile/cloud_files.h"
#include "profile/document_manager.h"
#include "profile/file_versions.h"
#include "profile/game_manager.h"
#include "profile_test_support.h"
#include "services/alert_center.h"
#include "support/log_capture.h"

namespace fs = std::filesystem;

namespace {

// Alert titles the tests match against. The turned-off and unavailable titles differ only in
// wording and case, so each comparison must be exact.
constexpr const char* kPrompt = "iCloud is Available";
constexpr const char* kTurnedOff = "You're Not Using iCloud";
constexpr const char* kUnavailable = "You are not using iCloud";

// The three stored iCloud flags, in the order setFlags writes them. The defaulted == lets
// EXPECT_EQ compare a whole snapshot at once.
struct Flags {
  bool on, prompted, wasOn;
  bool operator==(const Flags&) const = default;
};

// Builds a player whose scores keep the given order. Each date is 24 hours times its day after a
// default Date, so a larger day means a later entry. For example {300, 1} gives one score dated 24
// hours in. The merge tests rely on these dates to tell which version was played last.
std::shared_ptr<profile::Player> playerWith(std::vector<std::pair<int32_t, int>> scores, int32_t longestCombo = 0) {
  auto player = std::make_shared<profile::Player>();
  player->longestCombo = longestCombo;
  for (const auto& [score, day] : scores) {
    auto item = std::make_shared<profile::ScoreItem>();
    item->score = score;
    item->date = archive::Date{} + std::chrono::hours(24 * day);
    player->highScores.push_back(item);
  }
  return player;
}

// Returns the scores in stored order, so every comparison checks the order as well as the values.
std::vector<int32_t> scoresOf(const std::shared_ptr<profile::Player>& player) {
  std::vector<int32_t> scores;
  for (const auto& item : player->highScores) scores.push_back(item->score);
  return scores;
}

class ICloud : public testing::Test {
 protected:
  // Each test starts from fresh local documents and an empty container folder. The flags are
  // cleared before the catalogue is loaded and a new game is set up, because the store is a
  // singleton that keeps its flags across tests.
  void SetUp() override {
    local = profile_test::freshDocuments();
    container = os::Paths::dataDir() / "cloud";
    fs::remove_all(container);
    fs::create_directories(container);
    cloudDocuments = container / "Documents";
    cloud = cloudDocuments / "zorpa.ktz";
    setFlags({false, false, false});
    profile_test::loadFixtureCatalogue();
    // Records every title in the order shown. When autoAnswer is set, it presses that button from
    // inside the presenter, before anything else runs.
    services::AlertCenter::instance().setPresenter([this](const services::Alert& alert) {
      shown.push_back(alert.title);
      if (autoAnswer) answer(*autoAnswer);
    });
    setContainerReachable(true);
    game().setupNewGame();
  }

  // autoAnswer is reset first, so pressing the first button of leftover alerts cannot set off
  // further automatic answers. The loop ends only when no alert remains.
  void TearDown() override {
    autoAnswer.reset();
    while (services::AlertCenter::instance().current()) services::AlertCenter::instance().answer(0);
    services::AlertCenter::instance().setPresenter({});
    setContainerReachable(false);
    setFlags({false, false, false});
  }

  static profile::GameManager& game() { return profile::GameManager::instance(); }
  static profile::DocumentManager& store() { return profile::DocumentManager::instance(); }

  // The container is reachable only while this variable names it. Settings::reload makes the
  // change take effect for the next refresh.
  void setContainerReachable(bool reachable) {
    if (reachable) {
      setenv("ZORPA_ICLOUD_CONTAINER", container.c_str(), 1);
    } else {
      unsetenv("ZORPA_ICLOUD_CONTAINER");
    }
    os::Settings::reload();
  }
  // Writes straight through the singleton store, so the values outlast the test unless TearDown
  // resets them.
  static void setFlags(Flags flags) {
    store().setiCloudOn(flags.on);
    store().setiCloudPrompted(flags.prompted);
    store().setiCloudWasOn(flags.wasOn);
  }
  static Flags flags() { return {store().iCloudOn(), store().iCloudPrompted(), store().iCloudWasOn()}; }

  // Presses the button of that title on the alert on screen.
  static void answer(const std::string& button) {
    // An ASSERT failure here returns only from this helper, and the calling test goes on. The
    // answer index is the button's position: for example, the third button is answered as 2.
    auto alert = services::AlertCenter::instance().current();
    ASSERT_TRUE(alert);
    const auto found = std::find(alert->buttons.begin(), alert->buttons.end(), button);
    ASSERT_NE(found, alert->buttons.end()) << button;
    services::AlertCenter::instance().answer(static_cast<int>(found - alert->buttons.begin()));
  }

  // Loads the profile as a start would, then settles, so the alerts, moves and merges it sets off
  // are done before the test checks them.
  void refresh() {
    game().loadGame(profile::GameManager::kProfileName);
    profile_test::settle();
  }

  // A save package is a folder. The player is written to its data.data member, and any missing
  // folders on the path are made by the write.
  static void writeSave(const fs::path& package, const std::shared_ptr<profile::Player>& player) {
    ASSERT_TRUE(os::writeFileAtomically(package / "data.data", profile_test::archivedSave(player)));
  }
  // An unreadable data.data is decoded from an empty string. The result is null when decoding
  // yields nothing, and the tests use that to mean there is no readable save.
  static std::shared_ptr<profile::Player> savedPlayer(const fs::path& package) {
    auto saved = profile_test::decodedSave(os::readFile(package / "data.data").value_or(""));
    return saved ? saved->player : nullptr;
  }

  // local comes from freshDocuments. cloudDocuments is the container's Documents folder, and cloud
  // is the save package inside it.
  fs::path local, container, cloudDocuments, cloud;
  std::vector<std::string> shown;
  std::optional<std::string> autoAnswer;
};

TEST_F(ICloud, EachRefreshAsksOrTellsWhatTheFlagsCallForAndUpdatesThem) {
  struct Case {
    const char* what;
    bool reachable;
    Flags before;
    std::vector<std::string> alerts;
    Flags after;
  };
  // Each row gives reachability, the flags before, the alert titles expected in order, and the
  // flags after. For example, "turned off and never asked" starts at {false, false, true}, shows
  // the prompt and then the turned-off question, and ends at {false, true, false}. An unreachable
  // container always ends with all three flags false.
  const Case cases[] = {
      {"first launch with a container", true, {false, false, false}, {kPrompt}, {false, true, false}},
      {"asked before, answered later", true, {false, true, false}, {}, {false, true, false}},
      {"just chosen", true, {true, true, false}, {}, {true, true, true}},
      {"in use", true, {true, true, true}, {}, {true, true, true}},
      {"turned off elsewhere", true, {false, true, true}, {kTurnedOff}, {false, true, false}},
      {"turned off and never asked", true, {false, false, true}, {kPrompt, kTurnedOff}, {false, true, false}},
      {"container gone after use", false, {true, true, true}, {kUnavailable}, {false, false, false}},
      {"no container", false, {false, true, false}, {}, {false, false, false}},
  };
  // The rows share the singleton store, so each row sets its own reachability and flags and clears
  // the recorded titles before refreshing.
  for (const Case& c : cases) {
    setContainerReachable(c.reachable);
    setFlags(c.before);
    shown.clear();
    refresh();
    // Alerts come one at a time; answers that change nothing bring on the next.
    while (auto alert = services::AlertCenter::instance().current())
      answer(alert->title == kTurnedOff ? "Keep on iCloud Only" : alert->buttons.front());
    // Settles once more after the last answer, so the flag changes it causes are stored before
    // they are compared.
    profile_test::settle();
    EXPECT_EQ(shown, c.alerts) << c.what;
    EXPECT_EQ(flags(), c.after) << c.what;
  }
}

// Answering Later must leave the save in local, make no package in the container, and leave a
// second start with nothing to ask.
TEST_F(ICloud, LaterKeepsTheSaveLocalAndTheNextStartDoesNotAskAgain) {
  writeSave(local, playerWith({{300, 1}}));
  refresh();
  answer("Later");
  profile_test::settle();
  refresh();
  // Only one prompt over two refreshes proves the second start did not ask again.
  EXPECT_EQ(shown, std::vector<std::string>{kPrompt});
  EXPECT_EQ(scoresOf(game().localPlayer()), std::vector<int32_t>{300});
  EXPECT_FALSE(fs::exists(cloud));
}

TEST_F(ICloud, UseiCloudMovesTheLocalSavesIntoTheContainerAndLoadsFromThere) {
  writeSave(local, playerWith({{300, 1}}, 9));
  // notes.txt sits beside the local package in its parent folder, so the move takes that whole
  // folder's contents, not only the package.
  ASSERT_TRUE(os::writeFileAtomically(local.parent_path() / "notes.txt", "kept"));
  refresh();
  answer("Use iCloud");
  profile_test::settle();

  EXPECT_FALSE(fs::exists(local));
  // Every item moves, whatever its extension; only the save is listed and opened.
  EXPECT_FALSE(fs::exists(local.parent_path() / "notes.txt"));
  EXPECT_EQ(os::readFile(cloudDocuments / "notes.txt"), "kept");
  ASSERT_TRUE(savedPlayer(cloud));
  EXPECT_EQ(scoresOf(savedPlayer(cloud)), std::vector<int32_t>{300});
  ASSERT_EQ(store().objects().size(), 1u);
  EXPECT_EQ(store().objects()[0]->fileURL, cloud);
  // A combo of 9 can only come from the moved save, since setupNewGame started from a new player.
  EXPECT_EQ(game().localPlayer()->longestCombo, 9);

  // The next save goes to the container too.
  game().localPlayer()->highScores.push_back(profile::ScoreItem::scoreWithInt(100));
  // The appended 100 comes after 300, and the save must land in the container's package, not bring
  // back the local one.
  game().saveGame(profile::GameManager::kProfileName);
  profile_test::settle();
  EXPECT_EQ(scoresOf(savedPlayer(cloud)), (std::vector<int32_t>{300, 100}));
  EXPECT_FALSE(fs::exists(local));
}

// The container already has zorpa.ktz, so the local package of that name stays put. It does not
// become a conflicting version either.
TEST_F(ICloud, ALocalItemWhoseNameTheContainerHasIsNotMoved) {
  writeSave(local, playerWith({{100, 1}}, 4));
  writeSave(cloud, playerWith({{200, 2}}, 2));
  const std::string localBytes = os::readFile(local / "data.data").value();
  setFlags({true, true, false});  // "Use iCloud" was just chosen
  refresh();

  // A byte-for-byte comparison proves the local package was neither moved nor rewritten.
  EXPECT_EQ(os::readFile(local / "data.data"), localBytes) << "left where it was, as it was";
  EXPECT_EQ(scoresOf(savedPlayer(cloud)), std::vector<int32_t>{200});
  // No versions folder for the package shows the local copy was not added as a conflicting
  // version.
  EXPECT_FALSE(fs::exists(cloudDocuments / ".zorpa.ktz.versions"));
  ASSERT_EQ(store().objects().size(), 1u);
  EXPECT_EQ(store().objects()[0]->fileURL, cloud);
  EXPECT_EQ(scoresOf(game().localPlayer()), std::vector<int32_t>{200});
}

// The variable still names the container, but the folder is gone. That is treated as unavailable:
// the flags are reset, and the next save goes to local without making the folder.
TEST_F(ICloud, AContainerFolderThatIsNotThereIsUnavailableAndNeverMade) {
  fs::remove_all(container);
  setFlags({true, true, true});
  refresh();
  EXPECT_EQ(shown, std::vector<std::string>{kUnavailable});
  EXPECT_EQ(flags(), (Flags{false, false, false}));
  game().saveGame(profile::GameManager::kProfileName);
  profile_test::settle();
  EXPECT_FALSE(fs::exists(container));
  EXPECT_TRUE(savedPlayer(local));
}

TEST_F(ICloud, ConflictCopiesLeftByFolderSyncToolsAreMergedAsVersions) {
  // The main save, two copies of the whole package under the two naming patterns, and two copies
  // of its data.data member inside the package.
  writeSave(cloud, playerWith({{50, 1}}));
  writeSave(cloudDocuments / "zorpa (Ann's conflicted copy 2026-12-12).ktz", playerWith({{40, 2}}));
  writeSave(cloudDocuments / "zorpa.sync-conflict-20261212-215300-ABCDEFG.ktz", playerWith({{35, 3}}));
  ASSERT_TRUE(os::writeFileAtomically(cloud / "data (conflicted copy 2026-12-12 215300).data",
                                      profile_test::archivedSave(playerWith({{30, 4}}))));
  ASSERT_TRUE(os::writeFileAtomically(cloud / "data.sync-conflict-20261212-215301-ABCDEFG.data",
                                      profile_test::archivedSave(playerWith({{20, 5}}))));
  // Its original name would be other.ktz, not the save's name, so it is neither merged nor
  // removed.
  writeSave(cloudDocuments / "other (conflicted copy).ktz", playerWith({{10, 6}}));  // not a copy of the save
  // A copy of nothing the package holds: left alone, and no conflict to merge over and over.
  ASSERT_TRUE(os::writeFileAtomically(cloud / "notes (conflicted copy).txt", "stray"));
  setFlags({true, true, true});
  refresh();
  EXPECT_EQ(os::readFile(cloud / "notes (conflicted copy).txt"), "stray");

  // The scores of the save and all four copies end up in the one package.
  EXPECT_EQ(scoresOf(savedPlayer(cloud)), (std::vector<int32_t>{50, 40, 35, 30, 20}));
  std::vector<std::string> left;
  // After the merge, only the unrelated copy and the save itself remain, so the merged
  // package-level copies were removed.
  for (const auto& item : fs::directory_iterator(cloudDocuments)) left.push_back(item.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"other (conflicted copy).ktz", "zorpa.ktz"}));
  EXPECT_EQ(store().iCloudURLs(), std::vector<fs::path>{cloud}) << "copies are never listed as documents";
}

TEST_F(ICloud, NamesOfConflictCopies) {
  // Each name maps to the name it is a conflict copy of, or to nullopt when it is not one. The "
  // (… conflicted copy …)" part goes together with the space before it, and the extension stays. A
  // ".sync-conflict-…" segment is cut out even when there is no extension, so
  // "notes.sync-conflict-…" maps to "notes". "(2)" is not a conflict marker. Text after the
  // parenthesis that is not an extension ("x") gives nullopt, and so does an empty base name.
  const std::pair<const char*, std::optional<std::string>> names[] = {
      {"zorpa (Ann's conflicted copy 2026-12-12).ktz", "zorpa.ktz"},
      {"zorpa (conflicted copy 2026-12-12 215300).ktz", "zorpa.ktz"},
      {"zorpa.sync-conflict-20261212-215300-ABCDEFG.ktz", "zorpa.ktz"},
      {"data.sync-conflict-20261212-215300-ABCDEFG.data", "data.data"},
      {"notes.sync-conflict-20261212-215300-ABCDEFG", "notes"},
      {"zorpa.ktz", std::nullopt},
      {"zorpa (2).ktz", std::nullopt},
      {"zorpa (conflicted copy)x", std::nullopt},
      {" (conflicted copy).ktz", std::nullopt},
  };
  for (const auto& [name, original] : names) EXPECT_EQ(profile::originalNameOfConflictCopy(name), original) << name;
}

TEST_F(ICloud, TurningOffAsksWhereTheDocumentsGo) {
  struct Case {
    const char* button;
    bool localCopy;
    bool iCloudOnAfter;
  };
  // Only "Continue Using iCloud" leaves iCloud on. Only "Keep a Local Copy" makes a local package.
  const Case cases[] = {
      {"Continue Using iCloud", false, true},
      {"Keep a Local Copy", true, false},
      {"Keep on iCloud Only", false, false},
  };
  for (const Case& c : cases) {
    // Called again so each case starts from fresh local documents. The cases otherwise share the
    // store and the container.
    profile_test::freshDocuments();
    writeSave(cloud, playerWith({{500, 1}}));
    setFlags({false, true, true});
    // Answered at once, before the query has reported: a copy waits for its report.
    autoAnswer = c.button;
    refresh();
    // Reset right after the refresh, so alerts raised later in the case are not answered
    // automatically.
    autoAnswer.reset();
    EXPECT_EQ(shown.back(), kTurnedOff) << c.button;
    EXPECT_TRUE(savedPlayer(cloud)) << c.button << ": the container keeps its documents";
    EXPECT_EQ(fs::exists(local), c.localCopy) << c.button;
    if (c.localCopy) {
      EXPECT_EQ(scoresOf(savedPlayer(local)), std::vector<int32_t>{500});
    }
    EXPECT_EQ(store().iCloudOn(), c.iCloudOnAfter) << c.button;
    // The document URL follows the flag: the container's package while iCloud stays on, the local
    // one otherwise.
    EXPECT_EQ(store().getDocURL("zorpa.ktz"), c.iCloudOnAfter ? cloud : local) << c.button;
  }
}

// The store's texts are fixed when it is made: the question reads the same on every device.
TEST_F(ICloud, TheTurnedOffQuestionIsTheStoresOwnTextOnEveryDevice) {
  // The device is restored after the loop, so later tests run on the device they started with.
  const os::DeviceProfile before = os::currentDevice();
  for (const char* device : {"phone", "phone-tall", "tablet", "tablet-retina"}) {
    os::setCurrentDevice(*os::deviceProfileNamed(device));
    setFlags({false, true, true});
    refresh();
    const auto alert = services::AlertCenter::instance().current();
    ASSERT_TRUE(alert) << device;
    EXPECT_EQ(alert->message, "What would you like to do with the documents currently on this iPad?") << device;
    // Answered each round, so the next device's refresh starts with no alert on screen.
    answer("Keep on iCloud Only");
  }
  os::setCurrentDevice(before);
}

// Only .ktz documents whose names are not hidden are listed. This excludes .hidden.ktz, the
// versions folder and notes.txt.
TEST_F(ICloud, TheQueryListsVisibleDocumentsOfTheExtensionAndFollowsTheContainer) {
  writeSave(cloud, playerWith({{1, 1}}));
  writeSave(cloudDocuments / "other.ktz", playerWith({}));
  writeSave(cloudDocuments / ".hidden.ktz", playerWith({}));
  writeSave(cloudDocuments / ".zorpa.ktz.versions" / "1", playerWith({}));
  ASSERT_TRUE(os::writeFileAtomically(cloudDocuments / "notes.txt", "not a save"));
  setFlags({true, true, true});
  refresh();

  // Expected in name order: other.ktz before zorpa.ktz.
  const std::vector<fs::path> both{cloudDocuments / "other.ktz", cloud};
  EXPECT_EQ(store().iCloudURLs(), both);
  ASSERT_EQ(store().objects().size(), 2u);

  fs::remove_all(cloudDocuments / "other.ktz");
  // Asks the store to query the container again. The settle lets the new list and its documents be
  // in place before the checks.
  store().iCloudContainerChanged();
  profile_test::settle();
  EXPECT_EQ(store().iCloudURLs(), std::vector<fs::path>{cloud});
  ASSERT_EQ(store().objects().size(), 1u);
  EXPECT_EQ(store().objects()[0]->fileURL, cloud);
}

TEST_F(ICloud, ConflictingVersionsMergeScoresBestComboFirstRunFlagTipAndAchievements) {
  // Sets the first-run flag and a tip on a player and returns it, so each version carries its own
  // tip.
  auto withFlagAndTip = [](std::shared_ptr<profile::Player> player, int32_t tip) {
    player->runBefore = true;
    player->currentTip = tip;
    return player;
  };
  // The setProgress call before each writeSave is archived with that save. Resetting progress
  // afterwards means the merged state can only come from the saves. The checks below read the
  // arguments as value, achieved and shown.
  profile_test::setProgress("zorpa_test_medal", 1, true, true);
  writeSave(cloud, withFlagAndTip(playerWith({{50, 1}, {40, 2}}, 7), 5));
  profile_test::setProgress("zorpa_test_medal", 0, false, false);
  profile_test::setProgress("zorpa_test_deflect", 5, false, false);
  // Played last: its newest entry is of day 3.
  writeSave(cloudDocuments / ".zorpa.ktz.versions" / "1", withFlagAndTip(playerWith({{50, 1}, {30, 3}}, 12), 3));
  profile_test::setProgress("zorpa_test_deflect", 0, false, false);
  setFlags({true, true, true});
  refresh();

  auto merged = savedPlayer(cloud);
  ASSERT_TRUE(merged);
  // The two lists union to 50, 40, 30. Their shared 50 of day 1 is kept once, and the merged list
  // runs highest first.
  EXPECT_EQ(scoresOf(merged), (std::vector<int32_t>{50, 40, 30}));
  EXPECT_EQ(merged->longestCombo, 12);
  EXPECT_TRUE(merged->runBefore) << "the how-to-play screen is not shown again";
  // Tip 3 comes from the version whose newest entry, day 3, is later than the main save's day 2.
  EXPECT_EQ(merged->currentTip, 3);
  // The merge deletes the versions folder, so the same conflict is not merged again on the next
  // refresh.
  EXPECT_FALSE(fs::exists(cloudDocuments / ".zorpa.ktz.versions"));
  const auto& catalogue = data::AssetManager::instance().achievements();
  EXPECT_TRUE(catalogue.at("zorpa_test_medal")->achieved);
  EXPECT_TRUE(catalogue.at("zorpa_test_medal")->shown);
  EXPECT_EQ(catalogue.at("zorpa_test_deflect")->value, 5);
  ASSERT_TRUE(merged->achievements);
  EXPECT_TRUE(merged->achievements->at("zorpa_test_medal")->achieved);
  EXPECT_EQ(scoresOf(game().localPlayer()), (std::vector<int32_t>{50, 40, 30}));
}

TEST_F(ICloud, AVersionWithoutAProfileIsLeftOutAndASecondConflictWhilePlayingMergesOnlyItsOwnVersions) {
  writeSave(cloud, playerWith({{50, 1}}));
  writeSave(cloudDocuments / ".zorpa.ktz.versions" / "1", playerWith({{40, 2}}));
  // An empty folder opens as a version but holds no profile, so it adds nothing to the merge.
  fs::create_directories(cloudDocuments / ".zorpa.ktz.versions" / "2");  // opens, but holds no profile
  setFlags({true, true, true});
  refresh();
  EXPECT_EQ(scoresOf(savedPlayer(cloud)), (std::vector<int32_t>{50, 40}));
  EXPECT_FALSE(fs::exists(cloudDocuments / ".zorpa.ktz.versions"));

  // Another device's edit arrives as a conflict while the game runs; the versions of the first conflict are gone.
  game().localPlayer()->longestCombo = 9;  // played since the merge, not saved yet
  // A new version under the same number as before. It must merge on its own, since the first
  // conflict's versions were deleted.
  writeSave(cloudDocuments / ".zorpa.ktz.versions" / "1", playerWith({{45, 4}}));
  store().iCloudContainerChanged();
  profile_test::settle();
  // 45 lands between 50 and 40, keeping the highest-first order.
  EXPECT_EQ(scoresOf(savedPlayer(cloud)), (std::vector<int32_t>{50, 45, 40}));
  // The unsaved combo of 9 in memory survives the merge, so the merge builds on the profile being
  // played, not only on what is on disk.
  EXPECT_EQ(savedPlayer(cloud)->longestCombo, 9);
  EXPECT_FALSE(fs::exists(cloudDocuments / ".zorpa.ktz.versions"));
  EXPECT_EQ(scoresOf(game().localPlayer()), (std::vector<int32_t>{50, 45, 40}));
}

// Another program (a sync tool bringing another device's edits) changes the container while the game runs; the game
// is told by its watch on the folder alone, and loads what arrived before its next save could overwrite it.
TEST_F(ICloud, ChangesAnotherProcessMakesInTheContainerReachTheGameWhileItRuns) {
  // The profile is first loaded with iCloud in use, so the watch on the container is running
  // before any outside change is made.
  writeSave(cloud, playerWith({{10, 1}}));
  setFlags({true, true, true});
  refresh();
  ASSERT_EQ(scoresOf(game().localPlayer()), std::vector<int32_t>{10});

  // What the other process writes, prepared beforehand.
  const fs::path incoming = os::Paths::dataDir() / "incoming";
  fs::remove_all(incoming);
  auto prepare = [&](const std::string& name, const std::shared_ptr<profile::Player>& player) {
    const fs::path file = incoming / name;
    EXPECT_TRUE(os::writeFileAtomically(file, profile_test::archivedSave(player)));
    return file.string();
  };
  const std::string written = prepare("written.data", playerWith({{20, 2}}));
  const std::string replaced = prepare("replaced.data", playerWith({{30, 3}, {20, 2}}));
  const std::string other = prepare("other.data", playerWith({{99, 4}}));
  // Runs the command in a shell as a separate process. An ASSERT failure returns only from this
  // lambda.
  auto otherProcess = [](const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; };
  // Waits, without a deadline that the machine's load could break, until the game shows the change.
  auto eventually = [](const std::function<bool()>& shown) {
    // At most 3000 rounds with 10 ms sleeps, about 30 seconds of sleeping in all, settling before
    // each check.
    for (int round = 0; round < 3000; ++round) {
      profile_test::settle();
      if (shown()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  };
  // Sorted, so the checks do not depend on the order in which the store lists its documents.
  auto entryNames = [] {
    std::vector<std::string> names;
    for (const auto& entry : store().objects()) names.push_back(entry->fileURL.filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };

  // Written in place, byte by byte as a plain copy does.
  otherProcess("cat '" + written + "' > '" + (cloud / "data.data").string() + "'");
  // The in-place write must replace the loaded scores with the written file's single 20.
  EXPECT_TRUE(eventually([] { return scoresOf(game().localPlayer()) == std::vector<int32_t>{20}; }));

  // Replaced whole: a new member renamed over the old one.
  otherProcess("cp '" + replaced + "' '" + (cloud / ".data.data.sync").string() + "' && mv '" +
               (cloud / ".data.data.sync").string() + "' '" + (cloud / "data.data").string() + "'");
  // A rename over the member must be noticed just as an in-place write is.
  EXPECT_TRUE(eventually([] { return scoresOf(game().localPlayer()) == std::vector<int32_t>{30, 20}; }));

  // A new package appears, then goes, while the player plays on with what arrived.
  game().localPlayer()->longestCombo = 8;
  // The combo of 8 is set before the new package appears, to check that the package's arrival and
  // removal do not reload the profile.
  otherProcess("mkdir '" + (cloudDocuments / "other.ktz").string() + "' && cp '" + other + "' '" +
               (cloudDocuments / "other.ktz" / "data.data").string() + "'");
  EXPECT_TRUE(eventually([&] { return entryNames() == std::vector<std::string>{"other.ktz", "zorpa.ktz"}; }));
  otherProcess("rm -r '" + (cloudDocuments / "other.ktz").string() + "'");
  EXPECT_TRUE(eventually([&] { return entryNames() == std::vector<std::string>{"zorpa.ktz"}; }));
  // The store lists the other package but does not load it as the player.
  EXPECT_EQ(scoresOf(game().localPlayer()), (std::vector<int32_t>{30, 20})) << "another package is not the profile";
  EXPECT_EQ(game().localPlayer()->longestCombo, 8)
      << "the profile, unchanged on disk, is not read over what was played";

  // The next save keeps what arrived.
  game().localPlayer()->highScores.push_back(profile::ScoreItem::scoreWithInt(5));
  game().saveGame(profile::GameManager::kProfileName);
  profile_test::settle();
  // The save writes the scores that arrived from outside plus the new 5, with nothing lost to an
  // older state.
  EXPECT_EQ(scoresOf(savedPlayer(cloud)), (std::vector<int32_t>{30, 20, 5}));

  // The profile deleted elsewhere: its entry goes, and the game keeps playing the profile it has.
  otherProcess("rm -r '" + cloud.string() + "'");
  // Once the package is deleted, the store lists no documents at all.
  EXPECT_TRUE(eventually([&] { return entryNames().empty(); }));
  // The in-memory profile stays as it was after its package is deleted.
  EXPECT_EQ(scoresOf(game().localPlayer()), (std::vector<int32_t>{30, 20, 5}));
}

}  // namespace

namespace {

// A transfer that fails says nothing and lists nothing: the source stays, and no half-made copy is left behind.
TEST(CloudFiles, AFailedCopyOrMoveLeavesTheSourceAndNothingElse) {
  // Cleared first, so the listing at the end holds only what this test made.
  const fs::path folder = os::Paths::dataDir() / "transfers";
  fs::remove_all(folder);
  const fs::path item = folder / "zorpa.ktz";
  ASSERT_TRUE(os::writeFileAtomically(item / "data.data", "profile"));
  ASSERT_TRUE(os::writeFileAtomically(folder / "blocked", "a file where a folder should be"));
  // blocked is a file, so no folder can be made under it and both transfers must fail.
  const fs::path destination = folder / "blocked" / "Documents" / "zorpa.ktz";

  testing_support::LogCapture log;
  EXPECT_FALSE(profile::copyItem(item, destination));
  EXPECT_FALSE(profile::moveItem(item, destination));
  // A failed transfer must log nothing while the capture is active.
  EXPECT_EQ(log.lines(), std::vector<std::string>{});
  EXPECT_EQ(os::readFile(item / "data.data"), "profile");
  std::vector<fs::path> left;
  // The recursive listing must hold only the three original entries, proving no partial copy was
  // left.
  for (const auto& entry : fs::recursive_directory_iterator(folder)) left.push_back(entry.path());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<fs::path>{folder / "blocked", item, item / "data.data"}));
}

}  // namespace
