// Files of the data folder that are no regular file or far larger than any the game writes: each is named in one
// log line and set aside whole (the player's own settings.json is left where it is and not used), nothing waits on
// it or reads it whole, and the game goes on and saves.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "os/files.h"
#include "os/main_queue.h"
#include "os/paths.h"
#include "os/settings.h"
#include "os/user_defaults.h"
#include "profile/document_package.h"
#include "services/game_center.h"
#include "support/log_capture.h"

namespace fs = std::filesystem;

namespace {

// One way of damaging a data file. `what` names it in the failure traces, `make` builds it at the
// given path, and `isWhole` checks afterwards that it is still there unchanged. The tests call
// `isWhole` on the set-aside path, or on settings.json itself.
struct Kind {
  const char* what;
  std::function<void(const fs::path&)> make;
  // Whether what was made is still whole at the path.
  std::function<bool(const fs::path&)> isWhole;
};

// Every test below loops over these five kinds, so each behaviour is checked against every kind.
const Kind kKinds[] = {
    {"a link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
     [](const fs::path& f) { return fs::is_symlink(f) && fs::read_symlink(f) == "/dev/zero"; }},
    {"a FIFO", [](const fs::path& f) { ::mkfifo(f.c_str(), 0600); },
     [](const fs::path& f) { return fs::is_fifo(fs::symlink_status(f)); }},
    {"a 2 GB sparse file",
     [](const fs::path& f) {
       // `writeFileAtomically` makes an empty regular file, and `resize_file` then sets its size
       // without writing 2,000,000,000 bytes; `isWhole` checks that exact size again.
       os::writeFileAtomically(f, "");
       fs::resize_file(f, 2'000'000'000);
     },
     [](const fs::path& f) { return fs::is_regular_file(f) && fs::file_size(f) == 2'000'000'000; }},
    {"a folder", [](const fs::path& f) { os::writeFileAtomically(f / "inside", "kept"); },
     [](const fs::path& f) { return os::readFile(f / "inside") == "kept"; }},
    // A link to a link beside it that leads to itself.
    {"a link that loops",
     [](const fs::path& f) {
       // The `error_code` overload keeps an `a-loop` already left in the folder from failing the
       // setup. `a-loop` points to itself, so `f` resolves through it without end.
       std::error_code made;
       fs::create_symlink("a-loop", f.parent_path() / "a-loop", made);
       fs::create_symlink("a-loop", f);
     },
     [](const fs::path& f) { return fs::is_symlink(fs::symlink_status(f)) && fs::read_symlink(f) == "a-loop"; }},
};

// Appends to the whole file name, so `data.data` becomes `data.data.damaged-1`. The tests expect
// the first copy set aside to take suffix 1.
fs::path asideOf(const fs::path& file) {
  fs::path aside = file;
  aside += ".damaged-1";
  return aside;
}

fs::path placed(const std::string& folder, const char* name, const Kind& kind) {
  // One counter for the whole process gives every call its own folder, e.g. `defaults-0`, then
  // `defaults-1`. No kind meets what an earlier kind left behind.
  static int n = 0;
  const fs::path file = os::Paths::dataDir() / (folder + "-" + std::to_string(n++)) / name;
  fs::create_directories(file.parent_path());
  kind.make(file);
  return file;
}

// True only when exactly one line was logged and it contains `text`. A second line, even a related
// one, fails the check.
bool oneLine(const testing_support::LogCapture& log, const std::string& text) {
  const std::vector<std::string> lines = log.lines();
  return lines.size() == 1 && lines[0].find(text) != std::string::npos;
}

TEST(DamagedDataFiles, UserDefaultsSetThemAsideAndStartEmpty) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.what);
    const fs::path file = placed("defaults", "defaults.json", kind);
    {
      testing_support::LogCapture log;
      os::UserDefaults defaults(file);
      // The expected text stops at "(" because the reason given inside varies by kind.
      EXPECT_TRUE(oneLine(log, "#Error: user defaults " + file.string() + " are damaged ("));
      EXPECT_TRUE(kind.isWhole(asideOf(file)));
      // Setting a key here and reading it through a new `UserDefaults` on the same path shows that
      // a fresh file took the damaged one's place.
      defaults.setBool("iCloudOn", true);
    }
    EXPECT_TRUE(os::UserDefaults(file).boolForKey("iCloudOn"));
  }
}

TEST(DamagedDataFiles, TheGameCenterStoreIsSetAsideAndScoresAreSavedAnew) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.what);
    services::GameCenterOptions options;
    options.store = placed("gamecenter", "gamecenter.json", kind);
    {
      testing_support::LogCapture log;
      services::GameCenter center(options);
      EXPECT_TRUE(oneLine(log, "#Error: the Game Center store " + options.store.string() + " is damaged ("));
      EXPECT_TRUE(kind.isWhole(asideOf(options.store)));
      center.setAuthenticateHandler([](auto, const auto&) {});
      // Runs what setting the handler queued on the main queue before a score is reported.
      os::MainQueue::instance().drain();
      center.reportScore("zorpa_global", 50, 0, nullptr);
      // Waits for the write so the new `GameCenter` below, on the same store, reads one
      // leaderboard entry.
      center.waitUntilSaved();
    }
    EXPECT_EQ(services::GameCenter(options).leaderboard("zorpa_global").size(), 1u);
  }
}

TEST(DamagedDataFiles, SettingsLeaveThePlayersFileAloneAndAreNotUsed) {
  // Every kind is made at this same path, which is why `remove_all` below must run before the next
  // kind is made.
  const fs::path file = os::Paths::dataDir() / "settings.json";
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.what);
    kind.make(file);
    testing_support::LogCapture log;
    // Reloads after the damaged file is placed so `Settings` meets it now. The fallback coming
    // back shows nothing from it was used.
    os::Settings::reload();
    EXPECT_EQ(os::Settings::value("game_center_player", "fallback"), "fallback");
    EXPECT_TRUE(oneLine(log, "#Error: settings.json in the data folder is "));
    // Checked at the file's own path, not an aside path: settings.json is left where it is.
    EXPECT_TRUE(kind.isWhole(file));
    fs::remove_all(file);
  }
  // Reloads once more after the last removal so later tests read settings without the damaged
  // file.
  os::Settings::reload();
}

TEST(DamagedDataFiles, TheSaveMemberIsSetAsideAndTheNextSaveWritesANewOne) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.what);
    const fs::path member = placed("package", "data.data", kind);
    const fs::path package = member.parent_path();
    testing_support::LogCapture log;
    // The package still reads as a wrapper, so the optional is engaged; only the damaged member is
    // missing from it.
    const std::optional<profile::FileWrapper> members = profile::readPackage(package, {"data.data"});
    ASSERT_TRUE(members);
    EXPECT_TRUE(members->empty());
    EXPECT_TRUE(oneLine(log, "#Error: DocumentManager cannot read " + member.string() + " ("));
    EXPECT_TRUE(kind.isWhole(asideOf(member)));
    // The next write puts a new regular `data.data` where the damaged one was.
    EXPECT_TRUE(profile::writePackage(package, {{"data.data", "new"}}));
    EXPECT_EQ(os::readFile(member), "new");
  }
}

TEST(DamagedDataFiles, TemporariesOfInterruptedWritesAreRemovedAtTheNextStart) {
  const fs::path folder = os::Paths::dataDir() / "interrupted";
  services::GameCenterOptions options;
  options.store = folder / "gamecenter.json";
  // Each leftover is named with a dot, the target's name and a suffix, in the folder of the file
  // it was writing.
  const fs::path leftovers[] = {folder / ".defaults.json.k3Jx9Q", folder / ".gamecenter.json.Zt81bA"};
  for (const fs::path& leftover : leftovers) ASSERT_TRUE(os::writeFileAtomically(leftover, "half written"));
  os::UserDefaults defaults(folder / "defaults.json");
  services::GameCenter center(options);
  // Only constructing `UserDefaults` and `GameCenter` ran in between, so those starts removed the
  // leftovers.
  for (const fs::path& leftover : leftovers) EXPECT_FALSE(fs::exists(leftover)) << leftover;
}

}  // namespace
