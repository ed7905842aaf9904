// Files that are there but cannot be read (permission denied here; an I/O error takes the same path) may hold good
// data: each is named once in the log, left exactly as it is, and not written over while the game runs, although
// the game goes on and would otherwise save. Each case runs in a child process without the privileges that would
// let it read a file of mode 0, in a folder it could write to; the parent stays single-threaded so forking is safe.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "os/files.h"
#include "os/main_queue.h"
#include "os/paths.h"
#include "os/settings.h"
#include "os/user_defaults.h"
#include "profile/document_manager.h"
#include "profile/game_manager.h"
#include "profile_test_support.h"
#include "services/game_center.h"
#include "support/log_capture.h"

namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;

// The child's checks become its exit code: 0 when every one held, else the number of the first that failed.
int inChildWithoutPrivileges(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
      ::_exit(100);
    ::_exit(body());
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// The file holds good bytes, cannot be read by the child, and lies in a folder the child may write to.
void placeUnreadable(const fs::path& file, const std::string& bytes) {
  ASSERT_TRUE(os::writeFileAtomically(file, bytes));
  for (fs::path folder = file.parent_path(); folder != os::Paths::dataDir().parent_path();
       folder = folder.parent_path())
    fs::permissions(folder, fs::perms::all);
  fs::permissions(file, fs::perms::none);
}

void expectUntouched(const fs::path& file, const std::string& bytes) {
  EXPECT_EQ(os::readFile(file), bytes) << file;
  for (const auto& item : fs::directory_iterator(file.parent_path()))
    EXPECT_EQ(item.path().filename().string().find(".damaged"), std::string::npos) << item.path();
}

bool loggedOnce(const testing_support::LogCapture& log, const std::string& text) {
  int count = 0;
  for (const std::string& line : log.lines()) count += line.find(text) != std::string::npos ? 1 : 0;
  return count == 1;
}

TEST(UnreadableFiles, UserDefaultsStayInMemoryAndTheFileIsKept) {
  const fs::path file = os::Paths::dataDir() / "defaults-case" / "defaults.json";
  const std::string bytes = R"({"iCloudOn": true, "plays": 12})";
  placeUnreadable(file, bytes);
  EXPECT_EQ(inChildWithoutPrivileges([&] {
              testing_support::LogCapture log;
              os::UserDefaults defaults(file);
              if (!loggedOnce(log, "#Error: user defaults " + file.string() + " cannot be read")) return 1;
              if (defaults.hasKey("plays")) return 2;
              defaults.setInteger("plays", 13);
              defaults.setBool("iCloudPrompted", true);
              return defaults.integerForKey("plays") == 13 ? 0 : 3;
            }),
            0);
  expectUntouched(file, bytes);
}

TEST(UnreadableFiles, TheGameCenterStoreKeepsItsScores) {
  const fs::path file = os::Paths::dataDir() / "gamecenter-case" / "gamecenter.json";
  const std::string bytes =
      R"({"version":1,"achievements":{},"leaderboards":{"zorpa_global":[{"alias":"Local Player","value":900,"context":0,"date":1.0}]}})";
  placeUnreadable(file, bytes);
  EXPECT_EQ(inChildWithoutPrivileges([&] {
              testing_support::LogCapture log;
              services::GameCenterOptions options;
              options.store = file;
              services::GameCenter center(options);
              if (!loggedOnce(log, "#Error: the Game Center store " + file.string() + " cannot be read")) return 1;
              center.setAuthenticateHandler([](auto, const auto&) {});
              os::MainQueue::instance().drain();
              if (!center.isAuthenticated()) return 2;
              center.reportScore("zorpa_global", 50, 0, nullptr);
              center.reportAchievements({{"zorpa_lefty", 100, false}}, nullptr);
              center.waitUntilSaved();
              return center.leaderboard("zorpa_global").size() == 1 ? 0 : 3;
            }),
            0);
  expectUntouched(file, bytes);
}

TEST(UnreadableFiles, TheSavePackageIsNotSetAsideNorSavedOver) {
  const fs::path package = profile_test::freshDocuments();
  auto player = std::make_shared<profile::Player>();
  player->longestCombo = 41;
  player->highScores.push_back(profile::ScoreItem::scoreWithInt(900));
  const std::string bytes = profile_test::archivedSave(player);
  placeUnreadable(package / "data.data", bytes);
  EXPECT_EQ(inChildWithoutPrivileges([&] {
              testing_support::LogCapture log;
              profile_test::loadFixtureCatalogue();
              profile::GameManager& game = profile::GameManager::instance();
              game.setupNewGame();
              game.loadGame(profile::GameManager::kProfileName);
              profile_test::settle();
              if (!loggedOnce(log, "#Error: DocumentManager cannot read " + (package / "data.data").string())) return 1;
              // The game goes on with a new profile; its saves leave the package alone.
              if (game.localPlayer()->longestCombo != 0) return 2;
              game.localPlayer()->highScores.push_back(profile::ScoreItem::scoreWithInt(10));
              game.saveGame(profile::GameManager::kProfileName);
              profile_test::settle();
              return log.contains("#Error: DocumentManager does not save " + package.string()) ? 0 : 3;
            }),
            0);
  expectUntouched(package / "data.data", bytes);
}

TEST(UnreadableFiles, AConflictVersionThatCannotBeReadIsLeftOutOfTheMergeAndKept) {
  profile_test::freshDocuments();
  const fs::path container = os::Paths::dataDir() / "cloud";
  const fs::path cloud = container / "Documents" / "zorpa.ktz";
  const fs::path versions = container / "Documents" / ".zorpa.ktz.versions";
  auto saveWith = [](int32_t score) {
    auto player = std::make_shared<profile::Player>();
    player->highScores.push_back(profile::ScoreItem::scoreWithInt(score));
    return profile_test::archivedSave(player);
  };
  ASSERT_TRUE(os::writeFileAtomically(cloud / "data.data", saveWith(50)));
  ASSERT_TRUE(os::writeFileAtomically(versions / "1" / "data.data", saveWith(40)));
  const std::string unread = saveWith(30);
  placeUnreadable(versions / "2" / "data.data", unread);
  for (const fs::path& folder : {container, container / "Documents", cloud, versions, versions / "1"})
    fs::permissions(folder, fs::perms::all);
  fs::permissions(cloud / "data.data", fs::perms::all);
  fs::permissions(versions / "1" / "data.data", fs::perms::all);
  EXPECT_EQ(inChildWithoutPrivileges([&] {
              testing_support::LogCapture log;
              ::setenv("ZORPA_ICLOUD_CONTAINER", container.c_str(), 1);
              os::Settings::reload();
              profile_test::loadFixtureCatalogue();
              profile::DocumentManager& store = profile::DocumentManager::instance();
              store.setiCloudOn(true);
              store.setiCloudPrompted(true);
              store.setiCloudWasOn(true);
              profile::GameManager& game = profile::GameManager::instance();
              game.setupNewGame();
              game.loadGame(profile::GameManager::kProfileName);
              profile_test::settle();
              if (!loggedOnce(log, "#Error: DocumentManager cannot read " + (versions / "2" / "data.data").string()))
                return 1;
              std::vector<int32_t> scores;
              for (const auto& item : game.localPlayer()->highScores) scores.push_back(item->score);
              if (scores != std::vector<int32_t>{50, 40}) return 2;
              // Merged and saved once: the unread version no longer counts as a conflict.
              return store.objects().size() == 1 && (store.objects()[0]->state & profile::DocumentStateInConflict) == 0
                         ? 0
                         : 3;
            }),
            0);
  expectUntouched(versions / "2" / "data.data", unread);
  EXPECT_FALSE(fs::exists(versions / "1"));
}

}  // namespace
