// The temporaries that writes in the data folder leave when a crash interrupts them are removed (drafts and shares at
// launch, the analytics log's at its first opening), and nothing else there: not the player's files, however alike
// their names.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "os/files.h"
#include "os/paths.h"
#include "services/analytics.h"
#include "services/mail_draft.h"
#include "services/sharing.h"

namespace {

namespace fs = std::filesystem;

TEST(LeftoverTemporaries, AreRemovedAndThePlayersFilesStay) {
  const struct {
    const char* what;
    fs::path folder;  // in the data folder
    std::vector<const char*> leftovers;
    std::vector<const char*> players;
    std::function<void()> tidy;
  } cases[] = {
      {"mail drafts",
       "Drafts",
       {".feedback-3.eml.Ab12Cd", ".feedback-12.eml.zZ09aA"},
       {"feedback-3.eml", ".feedback-3.eml.notes", ".feedback-3.eml.Ab12C~", ".letter.eml.Ab12Cd",
        ".feedback.eml.Ab12Cd"},
       services::removeInterruptedDrafts},
      {"shares",
       "shares",
       {".share-1.png.Ab12Cd", ".zorpa-share-2.txt.x9Y8z7"},
       {"share-1.png", ".share-1.png.old", ".holiday.png.Ab12Cd", ".share-1.jpg.Ab12Cd"},
       services::Sharing::removeInterruptedShares},
      {"the analytics log's cut",
       "",
       {".analytics.jsonl.Ab12Cd"},
       {"analytics.jsonl.Ab12Cd", ".analytics.jsonl.old", ".analytics.json.Ab12Cd"},
       [] {
         services::Analytics::instance().logEvent("share_button_clicked");
         EXPECT_TRUE(fs::exists(services::Analytics::instance().logFile()));
       }},
  };
  const struct RestoredDataFolder {
    fs::path folder = os::Paths::dataDir();
    ~RestoredDataFolder() { os::Paths::setDataDir(folder); }
  } dataFolder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A data folder of its own, as a launch finds it.
    os::Paths::setDataDir(dataFolder.folder / "leftovers" / c.what);
    const fs::path folder = os::Paths::dataDir() / c.folder;
    for (const char* name : c.leftovers) ASSERT_TRUE(os::writeFileAtomically(folder / name, "half written"));
    for (const char* name : c.players) ASSERT_TRUE(os::writeFileAtomically(folder / name, "the player's"));
    c.tidy();
    for (const char* name : c.leftovers) EXPECT_FALSE(fs::exists(folder / name)) << name;
    for (const char* name : c.players) EXPECT_EQ(os::readFile(folder / name), "the player's") << name;
  }
}

}  // namespace
