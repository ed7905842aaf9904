// The local stand-ins for outside services: the cloud container, analytics, alerts and the rating prompt.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>
#include <nlohmann/json.hpp>
#include <thread>

#include "os/files.h"
#include "os/log.h"
#include "os/paths.h"
#include "os/settings.h"
#include "os/user_defaults.h"
#include "services/alert_center.h"
#include "services/analytics.h"
#include "services/rating_prompt.h"
#include "services/ubiquity.h"
#include "support/full_disk.h"
#include "support/log_capture.h"

using namespace services;

TEST(Ubiquity, NoContainerUnlessAFolderIsConfigured) {
  os::Settings::reload();
  EXPECT_FALSE(ubiquityIdentityToken());
  EXPECT_FALSE(ubiquityContainerURL());
  const auto folder = os::Paths::dataDir() / "cloud";
  ::setenv("ZORPA_ICLOUD_CONTAINER", folder.c_str(), 1);
  ASSERT_TRUE(ubiquityIdentityToken());
  // A folder that is not there (an unmounted drive, a typo) is no container, and is never made.
  {
    testing_support::LogCapture log;
    EXPECT_FALSE(ubiquityContainerURL());
    EXPECT_FALSE(ubiquityContainerURL());
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_EQ(log.lines(), std::vector<std::string>{"#Error: the cloud container " + folder.string() +
                                                    " (setting icloud_container) is not a folder that exists; the "
                                                    "cloud is unavailable"});
  }
  std::filesystem::create_directories(folder);
  EXPECT_EQ(ubiquityContainerURL(), folder);
  ::unsetenv("ZORPA_ICLOUD_CONTAINER");
}

TEST(Analytics, WritesEventsAndTimedEventsAsJsonLines) {
  Analytics& analytics = Analytics::instance();
  std::filesystem::remove(analytics.logFile());
  analytics.startSession("SECRETKEY0123456789A");
  analytics.logEvent("share_button_clicked", {{"from", "score screen"}});
  analytics.logTimedEvent("game_length_and_score");
  analytics.endTimedEvent("game_length_and_score", {{"Score", 42}});

  std::ifstream in(analytics.logFile());
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0]["kind"], "session");
  EXPECT_EQ(lines[0].dump().find("SECRETKEY"), std::string::npos) << "the key must not be written out";
  EXPECT_EQ(lines[1]["name"], "share_button_clicked");
  EXPECT_EQ(lines[1]["parameters"]["from"], "score screen") << "a text stays a string";
  EXPECT_EQ(lines[2]["kind"], "timed_event_start");
  EXPECT_EQ(lines[3]["kind"], "timed_event_end");
  EXPECT_TRUE(lines[3]["parameters"]["Score"].is_number_integer()) << "a number stays a number";
  EXPECT_EQ(lines[3]["parameters"]["Score"], 42);
  EXPECT_GE(lines[3]["seconds"].get<double>(), 0.0);
}

std::vector<std::string> linesOf(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(Analytics, OnAFullDiskNoLineIsCutAndTheFailureIsReportedOnceAndCountedUntilExit) {
  Analytics& analytics = Analytics::instance();
  std::filesystem::remove_all(analytics.logFile());
  analytics.logEvent("game_started");
  const std::vector<std::string> before = linesOf(analytics.logFile());
  ASSERT_EQ(before.size(), 1u);
  os::logRepeatCounts();
  testing_support::LogCapture log;
  {
    // Room for a few bytes more: the next line would be cut short there.
    testing_support::FullDisk disk(std::filesystem::file_size(analytics.logFile()) + 10);
    for (int i = 0; i < 9; ++i) analytics.logEvent("share_button_clicked");
  }
  EXPECT_EQ(linesOf(analytics.logFile()), before);
  EXPECT_EQ(std::filesystem::file_size(analytics.logFile()), before[0].size() + 1) << "a piece of a line was kept";
  const std::string failure = "#Error: cannot write analytics to " + analytics.logFile().string();
  EXPECT_EQ(log.lines(), std::vector<std::string>{failure});
  log.clear();
  os::logRepeatCounts();
  EXPECT_EQ(log.lines(), std::vector<std::string>{failure + " (repeated 8 more times)"});
  analytics.logEvent("share_button_clicked");
  EXPECT_EQ(linesOf(analytics.logFile()).size(), 2u) << "writes go on once there is room";
  std::filesystem::remove_all(analytics.logFile());
}

// Writes a log of pieces, each some text and then NUL bytes up to an offset (a hole: it costs no disk), the way a
// file system that lost a crash's last writes reads; answers the log's bytes.
std::string writeLog(const std::filesystem::path& file, const std::vector<std::pair<std::string, uint64_t>>& pieces) {
  std::string bytes;
  for (const auto& [text, nulsUpTo] : pieces) {
    std::ofstream(file, std::ios::app | std::ios::binary) << text;
    bytes += text;
    if (nulsUpTo <= bytes.size()) continue;
    std::filesystem::resize_file(file, nulsUpTo);
    bytes.resize(nulsUpTo, '\0');
  }
  return bytes;
}

// What may stand in the log's place. Opening a FIFO for writing waits for a reader: when the launch has not gone on
// after a minute, the test opens the FIFO's other end itself, so that a fault fails the test instead of hanging it.
// A log whose end a crash lost, or that would keep no sound lines when it is cut, is set aside whole as well: every
// event it holds is kept.
TEST(Analytics, AnythingButALogOfSoundLinesIsSetAsideInOneLineAndANewLogBegins) {
  namespace fs = std::filesystem;
  Analytics& analytics = Analytics::instance();
  const fs::path file = analytics.logFile();
  const std::string lines =
      std::string(R"({"kind":"event","name":"oldest"})") + "\n" + R"({"kind":"event","name":"newest"})" + "\n";
  const std::string after = std::string(R"({"kind":"event","name":"after the NUL bytes"})") + "\n";
  constexpr uint64_t kMiB = 1 << 20;
  std::string written;
  const auto isWritten = [&](const fs::path& f) { return os::readFile(f) == written; };
  const struct {
    const char* what;
    std::function<void()> make;
    std::function<bool(const fs::path&)> isWhole;
    const char* why;
  } kinds[] = {
      {"a FIFO", [&] { ::mkfifo(file.c_str(), 0600); }, [](const fs::path& f) { return fs::is_fifo(f); },
       "not a regular file"},
      {"a folder", [&] { fs::create_directories(file / "inside"); },
       [](const fs::path& f) { return fs::is_directory(f / "inside"); }, "not a regular file"},
      {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", file); },
       [](const fs::path& f) { return fs::read_symlink(f) == "/dev/zero"; }, "not a regular file"},
      {"a link that loops", [&] { fs::create_symlink(file.filename(), file); },
       [&](const fs::path& f) { return fs::read_symlink(f) == file.filename(); }, "a link that loops"},
      {"lines, then NUL bytes past the size a log is cut at",
       [&] {
         written = writeLog(file, {{lines, kMiB + 4096}});
       },
       isWritten, "damaged: it ends in NUL bytes"},
      {"lines, then NUL bytes short of it",
       [&] {
         written = writeLog(file, {{lines, 4096}});
       },
       isWritten, "damaged: it ends in NUL bytes"},
      // As a build that did not look at the log's end left it.
      {"lines, NUL bytes past the size a log is cut at, then a line",
       [&] {
         written = writeLog(file, {{lines, kMiB + 4096}, {after, 0}});
       },
       isWritten, "damaged: no line begins in its last 524288 bytes"},
      {"NUL bytes among the newest lines",
       [&] {
         written = writeLog(file, {{lines, 700 * 1024}, {lines, kMiB}, {after, 0}});
       },
       isWritten, "damaged: NUL bytes among its newest lines"},
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.what);
    fs::remove_all(file);
    fs::remove_all(file.string() + ".damaged-1");
    kind.make();
    testing_support::LogCapture log;
    std::promise<void> launched;
    std::thread launch([&] {
      analytics.enableCrashReporting();
      analytics.startSession("");
      launched.set_value();
    });
    const bool waited = launched.get_future().wait_for(std::chrono::minutes(1)) == std::future_status::timeout;
    const int reader = waited ? ::open(file.c_str(), O_RDONLY | O_NONBLOCK) : -1;
    launch.join();
    if (reader >= 0) ::close(reader);
    EXPECT_FALSE(waited) << "the launch waited on the log";

    const std::string aside = file.string() + ".damaged-1";
    EXPECT_EQ(log.lines(), std::vector<std::string>{"#Error: the analytics log " + file.string() + " is " + kind.why +
                                                    "; moved to " + aside + " and a new log begun"});
    EXPECT_TRUE(kind.isWhole(aside));
    analytics.logEvent("share_button_clicked");
    ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
    EXPECT_EQ(linesOf(file).size(), 2u);
  }
  fs::remove_all(file);
  fs::remove_all(file.string() + ".damaged-1");
}

// A log that was never cut: two gigabytes, most of them a hole, and the newest lines at its end.
TEST(Analytics, ALogPastItsSizeKeepsOnlyItsNewestWholeLines) {
  namespace fs = std::filesystem;
  Analytics& analytics = Analytics::instance();
  const fs::path file = analytics.logFile();
  fs::remove_all(file);
  const std::string newest = R"({"kind":"event","name":"newest"})";
  {
    std::ofstream out(file);
    out << R"({"kind":"event","name":"oldest"})" << '\n';
    out.seekp(2'000'000'000);
    // The hole's bytes and this one make one line, which the cut falls inside; the last line lacks its end, as a
    // process killed while writing it leaves it.
    out << R"({"kind":"event","name":"after the hole"})" << '\n' << newest;
  }
  testing_support::LogCapture log;
  analytics.enableCrashReporting();
  analytics.logEvent("share_button_clicked");
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.contains("analytics log " + file.string())) << "named";
  EXPECT_EQ(linesOf(file), (std::vector<std::string>{newest, R"({"kind":"event","name":"share_button_clicked"})"}));
  fs::remove_all(file);
}

TEST(AlertCenter, QueuesAlertsUntilAPresenterShowsThemOneAtATime) {
  AlertCenter& center = AlertCenter::instance();
  std::vector<std::string> shown, answers;
  auto make = [&](const std::string& title) {
    Alert alert;
    alert.title = title;
    alert.buttons = {"Cancel", "OK"};
    alert.onDismiss = [&answers, title](int button, const std::string& text) {
      answers.push_back(title + ":" + std::to_string(button) + ":" + text);
    };
    return alert;
  };
  center.show(make("first"));
  center.show(make("second"));
  EXPECT_FALSE(center.current());
  center.setPresenter([&](const Alert& alert) { shown.push_back(alert.title); });
  EXPECT_EQ(shown, (std::vector<std::string>{"first"}));
  EXPECT_EQ(center.pending(), 2u);
  center.answer(1, "me@example.org");
  EXPECT_EQ(shown, (std::vector<std::string>{"first", "second"}));
  center.answer(0);
  EXPECT_EQ(answers, (std::vector<std::string>{"first:1:me@example.org", "second:0:"}));
  EXPECT_EQ(center.pending(), 0u);
  center.answer(1);  // nothing on screen: ignored
  EXPECT_EQ(answers.size(), 2u);
  center.setPresenter(nullptr);
}

TEST(RatingPrompt, AsksOnlyAfterEnoughUsesAndDaysAndThenWaitsForTheReminder) {
  RatingPrompt& prompt = RatingPrompt::instance();
  os::UserDefaults& defaults = os::UserDefaults::instance();
  RatingPromptConfiguration configuration;
  configuration.usesUntilPrompt = 3;
  configuration.daysUntilPrompt = 1.0;
  configuration.timeBeforeReminding = 2.0;
  prompt.configure(configuration);

  int alerts = 0;
  AlertCenter::instance().setPresenter([&](const Alert&) {
    ++alerts;
    AlertCenter::instance().answer(2);  // "remind me later"
  });
  prompt.appLaunched(true);
  prompt.appEnteredForeground(true);
  EXPECT_EQ(defaults.integerForKey("ratingUses"), 2);
  const double first = defaults.doubleForKey("ratingFirstUse");
  const double day = 86400;
  EXPECT_FALSE(prompt.shouldPrompt(first + 2 * day)) << "two uses are not enough";
  prompt.appEnteredForeground(false);  // a third use, but the caller may not prompt now
  EXPECT_EQ(alerts, 0);
  EXPECT_FALSE(prompt.shouldPrompt(first + 0.5 * day)) << "too early";
  EXPECT_TRUE(prompt.shouldPrompt(first + 1.5 * day));
  // Pretend the first use was two days ago: the next use prompts, and then the reminder period holds.
  defaults.setDouble("ratingFirstUse", first - 2 * day);
  prompt.appLaunched(true);
  EXPECT_EQ(alerts, 1);
  prompt.appLaunched(true);
  EXPECT_EQ(alerts, 1);
  EXPECT_TRUE(prompt.shouldPrompt(first + 3 * day));
  AlertCenter::instance().setPresenter(nullptr);
}
