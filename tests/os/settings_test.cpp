// Settings: the deployment values read from the data folder's settings.json and the environment.
#include "os/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "os/files.h"
#include "os/paths.h"
#include "support/log_capture.h"

using namespace os;

// Values come back as strings whatever their JSON type, so the number 7 reads as "7" and true
// satisfies flag(). The environment variable wins with no reload in between, so it is looked up on
// each call; its name is ZORPA_ followed by the key in capitals.
TEST(Settings, EnvironmentWinsOverTheFileAndMissingKeysFallBack) {
  ASSERT_TRUE(writeFileAtomically(Paths::dataDir() / "settings.json",
                                  R"({"analytics_api_key": "FROMFILE", "newsletter_timeout": 7, "flag_on": true})"));
  Settings::reload();
  EXPECT_EQ(Settings::value("analytics_api_key"), "FROMFILE");
  EXPECT_EQ(Settings::value("newsletter_timeout"), "7");
  EXPECT_TRUE(Settings::flag("flag_on"));
  EXPECT_EQ(Settings::value("absent", "fallback"), "fallback");
  ::setenv("ZORPA_ANALYTICS_API_KEY", "FROMENV", 1);
  EXPECT_EQ(Settings::value("analytics_api_key"), "FROMENV");
  ::unsetenv("ZORPA_ANALYTICS_API_KEY");

  // Text that is not a JSON object leaves no values at all, not even the keys the previous file
  // held.
  ASSERT_TRUE(writeFileAtomically(Paths::dataDir() / "settings.json", "[not an object"));
  Settings::reload();
  EXPECT_EQ(Settings::value("analytics_api_key", "none"), "none");
  // Removing the file and reloading leaves the settings empty for the tests that follow.
  std::filesystem::remove(Paths::dataDir() / "settings.json");
  Settings::reload();
}

TEST(Settings, AnUnreadableOrDamagedFileIsNamedInOneLine) {
  const auto file = Paths::dataDir() / "settings.json";
  // remove_all clears a file or a folder left behind by an earlier run.
  std::filesystem::remove_all(file);
  {
    // A folder where the file should be: there, but no file to read.
    std::filesystem::create_directories(file);
    testing_support::LogCapture log;
    Settings::reload();
    EXPECT_EQ(Settings::value("analytics_api_key", "none"), "none");
    EXPECT_EQ(log.lines(), std::vector<std::string>{"#Error: settings.json in the data folder is not a regular file; "
                                                    "it is ignored (" +
                                                    file.string() + ")"});
    std::filesystem::remove_all(file);
  }
  {
    // JSON cut short: the parser's own wording is not pinned, only that exactly one line names the
    // file.
    ASSERT_TRUE(writeFileAtomically(file, "{\"analytics_api_key\": \"cut sh"));
    testing_support::LogCapture log;
    Settings::reload();
    EXPECT_EQ(Settings::value("analytics_api_key", "none"), "none");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(file.string()), std::string::npos) << log.lines()[0];
    std::filesystem::remove(file);
  }
  {
    // With the file gone, reload falls back to defaults without logging anything.
    testing_support::LogCapture log;
    Settings::reload();
    EXPECT_EQ(Settings::value("analytics_api_key", "none"), "none");
    EXPECT_TRUE(log.lines().empty()) << "no file is no fault";
  }
}
