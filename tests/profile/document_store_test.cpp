/*
 * Exercises the DocumentManager singleton through a delegate that records each call as text, in
 * order. The fixture registers the archive classes, takes a fresh documents folder, installs the
 * delegate and refreshes once, so every test starts from an empty entry list and a cleared call
 * list. Each test then refreshes, saves or loads, lets `profile_test::settle` run the queued work,
 * and compares the recorded calls, the entries and the files on disk. `TearDown` checks that every
 * delegate call arrived on the main thread. The last test damages a package in eleven ways and
 * checks the copy set aside and the next save.
 */
#include <gtest/gtest.h>

#include <thread>

#include "os/files.h"
#include "os/main_queue.h"
#include "os/user_defaults.h"
#include "profile/document_manager.h"
#include "profile/save_object.h"
#include "profile_test_support.h"
#include "services/alert_center.h"
#include "support/log_capture.h"

namespace fs = std::filesystem;

namespace {

// Records every delegate call, with the entry count each documentsUpdated saw, and whether all came on the main
// thread.
struct RecordingDelegate : profile::DocumentManagerDelegate {
  // Holds the calls in order, e.g. "disableFileChanges" or "documentsUpdated 1", for whole-vector
  // comparison.
  std::vector<std::string> calls;
  // Holds the data each `foundData` call handed over, null included.
  std::vector<std::shared_ptr<archive::Codable>> found;
  // Starts true and stays false from the first call seen off the main thread, because of the `&&`.
  bool allOnMainThread = true;

  void record(std::string call) {
    allOnMainThread = allOnMainThread && os::MainQueue::instance().isMainThread();
    calls.push_back(std::move(call));
  }
  void documentsUpdated() override {
    // The count is read from the singleton at call time, so the string shows how many entries the
    // store held when it notified.
    record("documentsUpdated " + std::to_string(profile::DocumentManager::instance().objects().size()));
  }
  void foundData(std::shared_ptr<archive::Codable> data, const fs::path& fileURL, profile::ContentDigest) override {
    // Only the file name is kept, e.g. a null load of `.../zorpa.ktz` records "foundData none
    // zorpa.ktz".
    record(std::string("foundData ") + (data ? "object" : "none") + " " + fileURL.filename().string());
    found.push_back(std::move(data));
  }
  void enableFileChanges() override { record("enableFileChanges"); }
  void disableFileChanges() override { record("disableFileChanges"); }
};

// Builds a current-version save whose player's `longestCombo` is the argument; the tests tell
// saves apart by that number.
std::shared_ptr<profile::SaveObject> saveOf(int32_t longestCombo) {
  auto saved = std::make_shared<profile::SaveObject>();
  saved->version = profile::SaveObject::kCurrentVersion;
  saved->player = std::make_shared<profile::Player>();
  saved->player->longestCombo = longestCombo;
  return saved;
}

class DocumentStore : public testing::Test {
 protected:
  void SetUp() override {
    // Registers the archive classes before any save is decoded.
    profile::registerProfileArchiveClasses();
    package = profile_test::freshDocuments();
    // The delegate is installed before the refresh so the refresh's calls reach it; they are then
    // cleared.
    store().setDelegate(&delegate);
    // Start every test from an empty entry list.
    store().refreshFilesWithExtension("ktz");
    profile_test::settle();
    delegate.calls.clear();
  }
  void TearDown() override {
    // Unhooks the delegate before it is destroyed with the fixture, so the singleton keeps no
    // pointer to it.
    store().setDelegate(nullptr);
    EXPECT_TRUE(delegate.allOnMainThread);
  }

  // A process-wide singleton, so entries carry over between tests unless `SetUp` refreshes them
  // away.
  static profile::DocumentManager& store() { return profile::DocumentManager::instance(); }

  RecordingDelegate delegate;
  fs::path package;
};

TEST_F(DocumentStore, ARefreshOfAnEmptyFolderEndsWithEnableThenUpdateOnNoEntries) {
  store().refreshFilesWithExtension("ktz");
  profile_test::settle();
  // With nothing to list, the refresh turns file changes off, turns them back on, then reports
  // zero entries.
  EXPECT_EQ(delegate.calls,
            (std::vector<std::string>{"disableFileChanges", "enableFileChanges", "documentsUpdated 0"}));
  EXPECT_TRUE(store().objects().empty());
}

TEST_F(DocumentStore, ARefreshListsOnlyPackagesOfTheExtension) {
  // Adds a real package, a stray text file beside it, and a folder ending in `.damaged-1` instead
  // of `.ktz`; only the first may be listed.
  ASSERT_TRUE(os::writeFileAtomically(package / "data.data", profile_test::archivedSave(saveOf(3)->player)));
  ASSERT_TRUE(os::writeFileAtomically(package.parent_path() / "notes.txt", "hello"));
  ASSERT_TRUE(os::writeFileAtomically(package.parent_path() / "zorpa.ktz.damaged-1" / "data.data", "x"));
  store().refreshFilesWithExtension("ktz");
  profile_test::settle();
  // The entries arrive after the refresh has ended, one by one.
  EXPECT_EQ(delegate.calls, (std::vector<std::string>{"disableFileChanges", "enableFileChanges", "documentsUpdated 0",
                                                      "documentsUpdated 1"}));
  ASSERT_EQ(store().objects().size(), 1u);
  EXPECT_EQ(store().objects()[0]->fileURL, package);
  // The description is the package name without its extension: `zorpa.ktz` gives "zorpa".
  EXPECT_EQ(store().objects()[0]->description(), "zorpa");
  EXPECT_EQ(store().objects()[0]->state, profile::DocumentStateNormal);
}

TEST_F(DocumentStore, ARefreshStartedOffTheMainThreadRunsOnTheMainQueue) {
  std::thread loader([] { profile::DocumentManager::instance().refreshFilesWithExtension("ktz"); });
  // After the join nothing has reached the delegate; the calls come only once `settle` runs the
  // main queue.
  loader.join();
  EXPECT_TRUE(delegate.calls.empty());
  profile_test::settle();
  EXPECT_EQ(delegate.calls,
            (std::vector<std::string>{"disableFileChanges", "enableFileChanges", "documentsUpdated 0"}));
}

TEST_F(DocumentStore, SavingAddsOneEntryAndSavingAgainUpdatesIt) {
  store().saveData(saveOf(1), "zorpa.ktz");
  profile_test::settle();
  // A save into an empty store gives one update with one entry and no disable/enable pair.
  EXPECT_EQ(delegate.calls, (std::vector<std::string>{"documentsUpdated 1"}));
  ASSERT_TRUE(store().currentDocument());
  const auto first = store().currentDocument();
  store().saveData(saveOf(2), "zorpa.ktz");
  profile_test::settle();
  EXPECT_EQ(delegate.calls, (std::vector<std::string>{"documentsUpdated 1", "documentsUpdated 1"}));
  ASSERT_EQ(store().objects().size(), 1u);
  EXPECT_EQ(store().objects()[0]->fileURL, package);
  // A second save replaces the current document object, while the list keeps one entry at the same
  // URL.
  EXPECT_NE(store().currentDocument(), first);

  store().loadDataAtURL(package);
  profile_test::settle();
  ASSERT_EQ(delegate.found.size(), 1u);
  auto saved = std::dynamic_pointer_cast<profile::SaveObject>(delegate.found[0]);
  ASSERT_TRUE(saved && saved->player);
  // The load hands back the second save, with combo 2, not the first.
  EXPECT_EQ(saved->player->longestCombo, 2);
  // The package holds its one member, and no temporary files are left behind.
  std::vector<std::string> members;
  // Directory order is unspecified, but with a single member the comparison does not depend on it.
  for (const auto& item : fs::directory_iterator(package)) members.push_back(item.path().filename().string());
  EXPECT_EQ(members, (std::vector<std::string>{"data.data"}));
}

// With the cloud chosen but no container found (yet, or any more), the save goes to the local folder instead of
// to a path inside no container.
TEST_F(DocumentStore, WithTheCloudChosenButNoContainerKnownTheSaveStaysLocal) {
  os::UserDefaults::instance().setBool("iCloudOn", true);
  store().saveData(saveOf(4), "zorpa.ktz");
  profile_test::settle();
  // The shared flag is reset before the assertions, so a failing `ASSERT` cannot leave the cloud
  // on for later tests.
  os::UserDefaults::instance().setBool("iCloudOn", false);
  ASSERT_EQ(store().objects().size(), 1u);
  EXPECT_EQ(store().objects()[0]->fileURL, package);
  EXPECT_TRUE(fs::exists(package / "data.data"));
}

TEST_F(DocumentStore, SavesLandInCallOrder) {
  // Twenty saves are queued with no settling in between; the file holding combo 20 shows the last
  // call was written last.
  for (int32_t combo = 1; combo <= 20; ++combo) store().saveData(saveOf(combo), "zorpa.ktz");
  profile_test::settle();
  auto saved = profile_test::decodedSave(os::readFile(package / "data.data").value_or(""));
  ASSERT_TRUE(saved && saved->player);
  EXPECT_EQ(saved->player->longestCombo, 20);
}

TEST_F(DocumentStore, APackageWithoutItsMemberIsListedAndLoadsAsNothing) {
  // A package folder with no `data.data` inside.
  fs::create_directories(package);
  testing_support::LogCapture log;
  store().refreshFilesWithExtension("ktz");
  profile_test::settle();
  EXPECT_EQ(store().objects().size(), 1u);
  store().loadDataAtURL(package);
  profile_test::settle();
  // The last call is the null hand-over for the empty package.
  EXPECT_EQ(delegate.calls.back(), "foundData none zorpa.ktz");
  EXPECT_TRUE(log.contains("#Error: DocumentManager cannot find file data.data"));
}

TEST_F(DocumentStore, WithoutACloudARefreshClearsTheChoiceAndTellsAFormerCloudUserOnce) {
  auto& defaults = os::UserDefaults::instance();
  // Sets all three flags to stand for a player who used the cloud and was already asked.
  for (const char* flag : {"iCloudOn", "iCloudWasOn", "iCloudPrompted"}) defaults.setBool(flag, true);
  std::vector<std::string> shown;
  // Records title, message and first button, then answers button 0 at once so the alert never
  // waits.
  services::AlertCenter::instance().setPresenter([&](const services::Alert& alert) {
    shown.push_back(alert.title + " / " + alert.message + " / " + alert.buttons.at(0));
    services::AlertCenter::instance().answer(0);
  });
  ASSERT_TRUE(os::writeFileAtomically(package / "data.data", profile_test::archivedSave(saveOf(3)->player)));

  // Two refreshes, yet `shown` must hold one alert: the former-user notice comes only once.
  for (int refresh = 0; refresh < 2; ++refresh) {
    store().refreshFilesWithExtension("ktz");
    profile_test::settle();
  }
  // `shown` is captured by reference and dies with this test, so the presenter is cleared first.
  services::AlertCenter::instance().setPresenter({});
  EXPECT_EQ(shown, (std::vector<std::string>{"You are not using iCloud / Your documents were removed from this device "
                                             "but remain stored in iCloud. / OK"}));
  EXPECT_FALSE(store().iCloudOn());
  EXPECT_FALSE(store().iCloudWasOn());
  EXPECT_FALSE(store().iCloudPrompted());
  EXPECT_EQ(store().getDocURL("zorpa.ktz"), package);
  ASSERT_EQ(store().objects().size(), 1u);  // listed from the local folder
}

TEST_F(DocumentStore, StateNamesJoinTheSetBits) {
  // 0 has its own name. 6 = 2 + 4 joins two names with a comma and a space. 15 sets all four bits,
  // named from Closed (1) through Editing disabled (8).
  EXPECT_EQ(profile::DocumentManager::stringForState(0), "Normal");
  EXPECT_EQ(profile::DocumentManager::stringForState(1), "Closed");
  EXPECT_EQ(profile::DocumentManager::stringForState(6), "In Conflict, Saving error");
  EXPECT_EQ(profile::DocumentManager::stringForState(15), "Closed, In Conflict, Saving error, Editing disabled");
}

// Every kind of damage: the load hands over nothing, the damaged file is kept aside with its bytes, and the next
// save writes a fresh package without touching it.
TEST_F(DocumentStore, DamagedPackagesAreSetAsideAndNeverOverwritten) {
  const std::string good = profile_test::archivedSave(saveOf(9)->player);
  // The opening of a keyed archive with its archiver and version, leaving `$top` for each case to
  // finish.
  const std::string archiveHead = R"({"$archiver":"zorpa-keyed-archive","$version":1,"$top":)";
  // Where the damage sits: the member's bytes, a folder in the member's place, or a regular file
  // in the package's place.
  enum Shape { Member, MemberFolder, PackageFile };
  struct Case {
    const char* name;
    Shape shape;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty member", Member, ""},
      {"truncated member", Member, good.substr(0, good.size() / 2)},
      {"member cut by one byte", Member, good.substr(0, good.size() - 1)},
      {"garbage", Member, std::string("\x00\x01\x02zorpa\xff", 9)},
      {"JSON that is not an archive", Member, R"({"player":{"longestCombo":9}})"},
      {"archive without a root", Member, archiveHead + "{}}"},
      {"root of an unknown class", Member, archiveHead + R"({"data":{"obj":{"$class":"Mystery","$entries":{}}}}})"},
      {"save without a player", Member, archiveHead + R"({"data":{"obj":{"$class":"SaveObject","$entries":{}}}}})"},
      {"oversized member", Member, std::string(archive::KeyedUnarchiver::kMaximumArchiveSize + 1, '{')},
      {"member that is a folder", MemberFolder, ""},
      {"package that is a file", PackageFile, good},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh folder per case, so each case's copy again takes the suffix 1.
    profile_test::freshDocuments();
    fs::path damaged = package / "data.data";
    if (c.shape == Member) {
      ASSERT_TRUE(os::writeFileAtomically(damaged, c.bytes));
    }
    if (c.shape == MemberFolder) fs::create_directories(damaged / "inside");
    if (c.shape == PackageFile) {
      // Here the package itself is damaged, so its aside is the package path plus `.damaged-1`.
      damaged = package;
      ASSERT_TRUE(os::writeFileAtomically(damaged, c.bytes));
    }
    delegate.calls.clear();
    delegate.found.clear();
    testing_support::LogCapture log;

    store().loadDataAtURL(package);
    profile_test::settle();
    // Any data handed over must be null.
    for (const auto& data : delegate.found) EXPECT_FALSE(data);
    // A package folder is opened and its data found empty; a file in its place cannot be opened at all.
    EXPECT_EQ(delegate.found.size(), c.shape == PackageFile ? 0u : 1u);
    // On failure the captured lines are printed to show what was logged instead.
    EXPECT_TRUE(log.contains("#Error: DocumentManager cannot read")) << testing::PrintToString(log.lines());

    fs::path aside = damaged;
    aside += ".damaged-1";
    ASSERT_TRUE(fs::exists(aside));
    // A folder has no bytes to compare, so only the files are checked against their bytes.
    if (c.shape != MemberFolder) {
      EXPECT_EQ(os::readFile(aside), c.bytes);
    }

    store().saveData(saveOf(10), "zorpa.ktz");
    profile_test::settle();
    auto saved = profile_test::decodedSave(os::readFile(package / "data.data").value_or(""));
    ASSERT_TRUE(saved && saved->player);
    EXPECT_EQ(saved->player->longestCombo, 10);
    // The aside keeps its bytes after the save, so the new package was written beside it, not onto
    // it.
    if (c.shape != MemberFolder) {
      EXPECT_EQ(os::readFile(aside), c.bytes);
    }
    EXPECT_TRUE(fs::exists(aside));
  }
}

}  // namespace
