// The local Game Center: sign-in, refused reports while signed out, growing percentages with their completion
// banner, the best score per player, and the JSON store across restarts and damage.
#include "services/game_center.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>

#include "os/files.h"
#include "os/log.h"
#include "os/main_queue.h"
#include "os/paths.h"
#include "services/alert_center.h"
#include "support/full_disk.h"
#include "support/log_capture.h"

namespace fs = std::filesystem;
using services::GameCenter;
using services::GameCenterOptions;

namespace {

// A sign-in outcome as the authenticate handler saw it.
struct HandlerCall {
  // Whether the handler was given a sign-in view to present, as opposed to a final outcome with no
  // view.
  bool view;
  std::optional<std::string> error;
};

// Each test gets its own store file, named after the test and removed first, and alerts are
// collected by the presenter instead of being shown.
class GameCenterTest : public testing::Test {
 protected:
  void SetUp() override {
    store =
        os::Paths::dataDir() / (std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".json");
    fs::remove(store);
    services::AlertCenter::instance().setPresenter([this](const services::Alert& alert) { alerts.push_back(alert); });
  }
  // Leftover queued work is run and any alert still open is answered with button 0, so neither
  // carries over into the next test.
  void TearDown() override {
    while (os::MainQueue::instance().drain() > 0) {
    }
    while (services::AlertCenter::instance().current()) services::AlertCenter::instance().answer(0);
    services::AlertCenter::instance().setPresenter(nullptr);
  }

  GameCenterOptions options(bool available = true, bool signedInByDefault = true, std::string alias = "Kaito") {
    GameCenterOptions o;
    o.store = store;
    o.available = available;
    o.signedInByDefault = signedInByDefault;
    o.alias = std::move(alias);
    // Each call to the clock returns a strictly larger time: the first gives 1001, and now always
    // holds the latest tick.
    o.clock = [this] { return ++now; };
    return o;
  }

  // Installs a handler that records its calls, and runs the sign-in.
  std::shared_ptr<std::vector<HandlerCall>> signIn(GameCenter& center) {
    // The shared vector stays alive inside the handler the center keeps, even if the caller drops
    // the returned pointer.
    auto calls = std::make_shared<std::vector<HandlerCall>>();
    center.setAuthenticateHandler(
        [calls, this](std::shared_ptr<services::SignInView> view, const std::optional<std::string>& error) {
          calls->push_back({view != nullptr, error});
          if (view) lastView = view;
        });
    settle();
    return calls;
  }

  // drain returns how many tasks it ran; looping until it returns 0 also runs any work those tasks
  // queued.
  static void settle() {
    while (os::MainQueue::instance().drain() > 0) {
    }
  }

  // Reports and returns the completion's error after the main queue has run.
  static std::optional<std::string> reported(GameCenter& center,
                                             const std::vector<services::AchievementReport>& reports) {
    // Starting from an error means a completion that never ran reads as a refusal; callers expect
    // an error when a report is refused and none when it is accepted.
    std::optional<std::string> outcome = "completion never ran";
    center.reportAchievements(reports, [&](const std::optional<std::string>& error) { outcome = error; });
    settle();
    return outcome;
  }
  static std::optional<std::string> scored(GameCenter& center, int64_t value) {
    std::optional<std::string> outcome = "completion never ran";
    center.reportScore("zorpa_global", value, 0, [&](const std::optional<std::string>& error) { outcome = error; });
    settle();
    return outcome;
  }

  fs::path store;
  double now = 1000;
  std::vector<services::Alert> alerts;
  std::shared_ptr<services::SignInView> lastView;
};

}  // namespace

TEST_F(GameCenterTest, SignInStates) {
  struct Case {
    const char* name;
    bool available;
    bool signedInByDefault;
    int answer;  // the sign-in alert's button, -1 when no alert may appear
    bool authenticated;
    std::vector<bool> handlerViews;
    int handlerErrors;
  };
  // handlerViews lists the calls in order: when the player is asked, the first call carries the
  // view and the second carries the outcome.
  const Case cases[] = {
      {"signed in by default", true, true, -1, true, {false}, 0},
      {"asked, and the player signs in", true, false, 1, true, {true, false}, 0},
      {"asked, and the player declines", true, false, 0, false, {true, false}, 1},
      {"unavailable", false, true, -1, false, {false}, 1},
  };
  for (const auto& c : cases) {
    alerts.clear();
    GameCenter center(options(c.available, c.signedInByDefault));
    int changes = 0;
    center.addAuthenticationObserver([&] { ++changes; });
    EXPECT_FALSE(center.isAuthenticated()) << c.name << ": signed in before the sign-in started";

    auto calls = signIn(center);
    if (c.answer >= 0) {
      ASSERT_TRUE(lastView) << c.name;
      // Presenting shows the alert; button 1 is "Sign In" and button 0 is "Not Now".
      lastView->present();
      ASSERT_EQ(alerts.size(), 1u) << c.name;
      EXPECT_EQ(alerts[0].message, "Sign in as Kaito?");
      EXPECT_EQ(alerts[0].buttons, (std::vector<std::string>{"Not Now", "Sign In"}));
      services::AlertCenter::instance().answer(c.answer);
      settle();
    } else {
      EXPECT_TRUE(alerts.empty()) << c.name;
    }
    // Reset so the next case cannot pass its view check on a stale view.
    lastView.reset();

    EXPECT_EQ(center.isAuthenticated(), c.authenticated) << c.name;
    // The observer fires only on an actual sign-in; declining or having no service leaves it
    // silent.
    EXPECT_EQ(changes, c.authenticated ? 1 : 0) << c.name;
    std::vector<bool> views;
    int errors = 0;
    for (const auto& call : *calls) {
      views.push_back(call.view);
      errors += call.error ? 1 : 0;
    }
    EXPECT_EQ(views, c.handlerViews) << c.name;
    EXPECT_EQ(errors, c.handlerErrors) << c.name;
  }
}

TEST_F(GameCenterTest, ReportsAreRefusedWhileSignedOutAndChangeNothing) {
  GameCenter center(options());
  EXPECT_TRUE(reported(center, {{"zorpa_lefty", 100, true}}));
  EXPECT_TRUE(scored(center, 50));

  signIn(center);
  EXPECT_FALSE(reported(center, {{"zorpa_lefty", 40, true}}));
  EXPECT_FALSE(scored(center, 50));
  int changes = 0;
  center.addAuthenticationObserver([&] { ++changes; });
  center.signOut();
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(center.isAuthenticated());

  // These refusals leave the 40 percent and the score of 50 accepted while signed in untouched.
  EXPECT_TRUE(reported(center, {{"zorpa_lefty", 100, true}}));
  EXPECT_TRUE(scored(center, 90));
  ASSERT_EQ(center.achievements().size(), 1u);
  EXPECT_EQ(center.achievements()[0].percentComplete, 40);
  ASSERT_EQ(center.leaderboard("zorpa_global").size(), 1u);
  EXPECT_EQ(center.leaderboard("zorpa_global")[0].value, 50);
}

TEST_F(GameCenterTest, PercentagesOnlyGrowAndTheBannerShowsOnceAtCompletionWhenAskedFor) {
  GameCenter center(options());
  signIn(center);
  std::vector<std::string> banners;
  center.setCompletionBannerPresenter([&](const std::string& identifier) { banners.push_back(identifier); });

  struct Step {
    const char* identifier;
    double percent;
    bool banner;
    double expected;
    std::vector<std::string> bannersSoFar;
  };
  // 30 after 50 keeps 50; the first 100 shows the banner, and a repeated 100 shows none. 250 is
  // clamped to 100 without a banner, since none was asked for; -20 becomes 0, and NaN leaves it at
  // 0.
  const Step steps[] = {
      {"zorpa_lefty", 50, true, 50, {}},
      {"zorpa_lefty", 30, true, 50, {}},
      {"zorpa_lefty", 100, true, 100, {"zorpa_lefty"}},
      {"zorpa_lefty", 100, true, 100, {"zorpa_lefty"}},
      {"zorpa_quiet", 250, false, 100, {"zorpa_lefty"}},
      {"zorpa_low", -20, true, 0, {"zorpa_lefty"}},
      {"zorpa_low", std::nan(""), true, 0, {"zorpa_lefty"}},
  };
  for (const auto& step : steps) {
    EXPECT_FALSE(reported(center, {{step.identifier, step.percent, step.banner}}));
    const auto all = center.achievements();
    auto it = std::find_if(all.begin(), all.end(), [&](const auto& a) { return a.identifier == step.identifier; });
    ASSERT_NE(it, all.end());
    EXPECT_EQ(it->percentComplete, step.expected) << step.identifier << " " << step.percent;
    EXPECT_EQ(it->lastReported, now) << "each report is dated";
    EXPECT_EQ(banners, step.bannersSoFar) << step.identifier << " " << step.percent;
  }

  // The empty identifier makes the whole list refused, so even the valid zorpa_ok is not stored.
  EXPECT_TRUE(reported(center, {{"zorpa_ok", 10, false}, {"", 10, false}}));
  for (const auto& a : center.achievements()) EXPECT_NE(a.identifier, "zorpa_ok") << "a refused list changes nothing";
}

TEST_F(GameCenterTest, TheLeaderboardKeepsEachPlayersBestScoreInFull64Bits) {
  // 2^40 + 5 = 1099511627781 does not fit in 32 bits.
  const int64_t big = (int64_t{1} << 40) + 5;
  {
    GameCenter kaito(options(true, true, "Kaito"));
    signIn(kaito);
    for (int64_t value : {int64_t{300}, int64_t{200}, big}) EXPECT_FALSE(scored(kaito, value));
    // The save is awaited before the center is destroyed, so yuki reads Kaito's scores from the
    // shared store.
    kaito.waitUntilSaved();
  }
  GameCenter yuki(options(true, true, "Yuki"));
  signIn(yuki);
  EXPECT_FALSE(scored(yuki, 500));
  EXPECT_FALSE(scored(yuki, 400));

  // Each player keeps only their best score (Kaito big, Yuki 500 over 400), ranked from highest
  // down.
  const auto board = yuki.leaderboard("zorpa_global");
  ASSERT_EQ(board.size(), 2u);
  EXPECT_EQ(board[0].rank, 1);
  EXPECT_EQ(board[0].alias, "Kaito");
  EXPECT_EQ(board[0].value, big);
  EXPECT_EQ(board[1].rank, 2);
  EXPECT_EQ(board[1].alias, "Yuki");
  EXPECT_EQ(board[1].value, 500);
  EXPECT_TRUE(yuki.leaderboard("zorpa_other").empty());
}

TEST_F(GameCenterTest, TheStoreOutlivesARestart) {
  // 2^62 + 1 = 4611686018427387905 needs more than a double's 53-bit mantissa, so reading it back
  // exactly shows the store kept it as an integer.
  const int64_t big = (int64_t{1} << 62) + 1;
  {
    GameCenter first(options());
    signIn(first);
    reported(first, {{"zorpa_lefty", 100, true}, {"zorpa_10_hit_combo", 33.333336, true}});
    scored(first, big);
    first.waitUntilSaved();
  }
  GameCenter second(options());
  const auto achievements = second.achievements();
  ASSERT_EQ(achievements.size(), 2u);
  // Achievements come back ordered by identifier, '1' before 'l'; 33.333336 must round-trip
  // exactly.
  EXPECT_EQ(achievements[0].identifier, "zorpa_10_hit_combo");
  EXPECT_EQ(achievements[0].percentComplete, 33.333336);
  EXPECT_FALSE(achievements[0].completed());
  EXPECT_EQ(achievements[1].identifier, "zorpa_lefty");
  EXPECT_TRUE(achievements[1].completed());
  const auto board = second.leaderboard("zorpa_global");
  ASSERT_EQ(board.size(), 1u);
  EXPECT_EQ(board[0].value, big);
  EXPECT_EQ(board[0].alias, "Kaito");
  // The clock starts at 1000 and only counts up, so any stored date is greater.
  EXPECT_GT(board[0].date, 1000);
}

// Every report on a full disk fails to reach the store alike: one line names the store and why, the rest are
// counted, and the store is saved again once there is room.
TEST_F(GameCenterTest, OnAFullDiskAFailingWriteIsOneLineAndItsRepeatsAreCounted) {
  GameCenter center(options());
  signIn(center);
  // Flushes repeat counts left from earlier tests so the captured log holds only this test's
  // lines.
  os::logRepeatCounts();
  testing_support::LogCapture log;
  {
    // With no free space, each of the five saves fails the same way: one line is logged and four
    // repeats are counted.
    testing_support::FullDisk disk(0);
    for (int64_t value = 1; value <= 5; ++value) {
      EXPECT_FALSE(scored(center, value));
      center.waitUntilSaved();
    }
  }
  const std::string failure = "#Error: cannot write " + store.string() + ": File too large";
  EXPECT_EQ(log.lines(), std::vector<std::string>{failure});
  log.clear();
  os::logRepeatCounts();
  EXPECT_EQ(log.lines(), std::vector<std::string>{failure + " (repeated 4 more times)"});
  // Once there is room again, score 6 (the best, since values rose) reaches the store and a new
  // instance reads it.
  EXPECT_FALSE(scored(center, 6));
  center.waitUntilSaved();
  EXPECT_EQ(GameCenter(options()).leaderboard("zorpa_global").at(0).value, 6);
}

TEST_F(GameCenterTest, ADamagedStoreIsMovedAsideKeptAndTheServiceStartsEmpty) {
  // Truncated text, a top-level array, a text score, missing leaderboards, a context of about
  // 1.8e20 (above 2^64 ≈ 1.8e19) and a score of 1e300 (above int64) each make the whole store
  // unreadable.
  const char* damaged[] = {
      "{\"achievements\": {\"zorpa_lefty\": {\"percentComplete\": 5",  // cut short
      "[1, 2, 3]",
      "{\"achievements\": {}, \"leaderboards\": {\"zorpa_global\": [{\"alias\": \"Kaito\", \"value\": \"many\", "
      "\"context\": 0, \"date\": 1}]}}",
      "{\"achievements\": {\"zorpa_lefty\": {\"percentComplete\": 50, \"lastReported\": 1}}}",  // no leaderboards
      // Scores and contexts beyond 64 bits, written as reals (found by fuzzing).
      "{\"achievements\": {}, \"leaderboards\": {\"zorpa_global\": [{\"alias\": \"Kaito\", \"value\": 1, "
      "\"context\": 184467440737095516152.0, \"date\": 1}]}}",
      "{\"achievements\": {}, \"leaderboards\": {\"zorpa_global\": [{\"alias\": \"Kaito\", \"value\": 1e300, "
      "\"context\": 0, \"date\": 1}]}}",
  };
  for (const char* content : damaged) {
    // Removes the store and any earlier .damaged-N copies by name prefix, so each case's copy is
    // again numbered 1.
    for (const auto& entry : fs::directory_iterator(store.parent_path()))
      if (entry.path().filename().string().rfind(store.filename().string(), 0) == 0) fs::remove(entry.path());
    ASSERT_TRUE(os::writeFileAtomically(store, content));

    testing_support::LogCapture log;
    GameCenter center(options());
    EXPECT_TRUE(center.achievements().empty()) << content;
    EXPECT_TRUE(center.leaderboard("zorpa_global").empty()) << content;
    EXPECT_TRUE(log.contains("#Error: the Game Center store")) << content;
    const fs::path aside = store.string() + ".damaged-1";
    EXPECT_EQ(os::readFile(aside), content);

    // New progress goes to a fresh store beside the kept one.
    signIn(center);
    // Saving to the fresh store must leave the copy set aside unchanged, and a new instance sees
    // only the new achievement.
    reported(center, {{"zorpa_lefty", 10, true}});
    center.waitUntilSaved();
    EXPECT_EQ(os::readFile(aside), content);
    EXPECT_EQ(GameCenter(options()).achievements().size(), 1u) << content;
  }
}
