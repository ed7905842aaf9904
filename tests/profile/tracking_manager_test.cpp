// The Game Center service over a local Game Center of the test's own: sign-in, reports dropped while signed out,
// progress and percentages on the shared catalogue achievements, and scores.
#include "profile/tracking_manager.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <thread>

#include "data/asset_manager.h"
#include "os/files.h"
#include "os/main_queue.h"
#include "os/paths.h"
#include "services/alert_center.h"
#include "support/log_capture.h"

namespace fs = std::filesystem;

namespace {

// Catches alerts into `alerts` instead of presenting them, and empties the catalogue before and
// after each test so no test sees another's achievements.
class TrackingTest : public testing::Test {
 protected:
  void SetUp() override {
    services::AlertCenter::instance().setPresenter([this](const services::Alert& alert) { alerts.push_back(alert); });
    data::AssetManager::instance().setAchievements({});
  }
  // Drains queued work, then answers any alert still open with button 0 so the next test starts
  // with none. It then removes the presenter, which captures `this`. tracking is destroyed before
  // gameCenter because it was built from a reference to it.
  void TearDown() override {
    settle();
    while (services::AlertCenter::instance().current()) services::AlertCenter::instance().answer(0);
    services::AlertCenter::instance().setPresenter(nullptr);
    tracking.reset();
    gameCenter.reset();
    data::AssetManager::instance().setAchievements({});
  }

  // The store is named after the running test and deleted first, so each service starts with empty
  // Game Center data. tracking is released before gameCenter is replaced, since it refers to the
  // old object.
  void makeService(bool available = true, bool signedInByDefault = true) {
    services::GameCenterOptions options;
    options.store =
        os::Paths::dataDir() / (std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".json");
    fs::remove(options.store);
    store = options.store;
    options.available = available;
    options.signedInByDefault = signedInByDefault;
    tracking.reset();
    gameCenter = std::make_unique<services::GameCenter>(options);
    tracking = std::make_unique<profile::TrackingManager>(*gameCenter, [] { return 0.0; });
  }

  // Signs in as the loading scene does: from the loading thread, the sign-in completing on the main queue.
  void signIn() {
    std::thread loading([this] { tracking->authenticateLocalUser(); });
    loading.join();
    settle();
    ASSERT_TRUE(tracking->isPlayerLoggedInToGameCenter());
  }

  static void settle() {
    // drain reports how many tasks it ran. Looping until a pass runs none also covers tasks queued
    // by other tasks.
    while (os::MainQueue::instance().drain() > 0) {
    }
  }

  static std::shared_ptr<data::Achievement> achievement(const std::string& identifier, data::AchievementType type,
                                                        int32_t value, int32_t requirement, bool achieved = false) {
    auto a = std::make_shared<data::Achievement>();
    a->identifier = identifier;
    a->type = type;
    a->value = value;
    a->requirement = requirement;
    a->achieved = achieved;
    return a;
  }

  static void useCatalogue(const std::vector<std::shared_ptr<data::Achievement>>& achievements) {
    data::AchievementCatalogue catalogue;
    // Keyed by identifier, so an entry with an empty identifier still goes in. A repeated
    // identifier keeps the later achievement.
    for (const auto& a : achievements) catalogue[a->identifier] = a;
    data::AssetManager::instance().setAchievements(std::move(catalogue));
  }

  // The percentage Game Center holds for the achievement, or nothing when it was never reported.
  std::optional<double> reportedPercent(const std::string& identifier) const {
    for (const auto& progress : gameCenter->achievements())
      if (progress.identifier == identifier) return progress.percentComplete;
    return std::nullopt;
  }

  fs::path store;
  std::unique_ptr<services::GameCenter> gameCenter;
  std::unique_ptr<profile::TrackingManager> tracking;
  std::vector<services::Alert> alerts;
};

// The four reporting paths: setting an amount or increasing by one, each addressed by identifier
// or by type.
enum class Report { amountByIdentifier, amountByType, increaseIdentifier, increaseType };

void send(profile::TrackingManager& tracking, Report report, const data::Achievement& a, int32_t amount) {
  switch (report) {
    case Report::amountByIdentifier:
      return tracking.reportAchievementIdentifier(a.identifier, amount);
    case Report::amountByType:
      return tracking.reportAchievementType(a.type, amount);
    case Report::increaseIdentifier:
      return tracking.increaseAchievementIdentifier(a.identifier, amount);
    case Report::increaseType:
      return tracking.increaseAchievementType(a.type, amount);
  }
}

}  // namespace

TEST(PercentComplete, FollowsThirtyTwoBitFloatArithmeticAndStaysWithinZeroAndAHundred) {
  struct Case {
    int32_t value, requirement;
    float percent;
  };
  // Expected values are exact float results, so 3 of 10 is expected as 30.000002f, not 30. Values
  // at or above the requirement give 100, as does a requirement of 0 with a value of 0 or more. A
  // negative value or requirement gives 0.
  const Case cases[] = {
      {3, 10, 30.000002f}, {5, 10, 50},         {1, 3, 33.333336f}, {10, 10, 100},
      {11, 10, 100},       {INT32_MAX, 1, 100}, {5, 0, 100},        {0, 0, 100},  // undefined: 100
      {-1, 0, 0},          {-5, 10, 0},         {5, -10, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(profile::TrackingManager::percentComplete(c.value, c.requirement), c.percent)
        << c.value << " / " << c.requirement;
}

TEST_F(TrackingTest, SignInStates) {
  struct Case {
    const char* name;
    bool available;
    bool signedInByDefault;
    int answer;  // the sign-in alert's button; -1: no alert may appear
    bool signedIn;
  };
  // The answer column is the alert's button: 1 signs in, 0 declines, and -1 means no alert may
  // appear. Without Game Center, no alert is expected and the player stays signed out.
  const Case cases[] = {
      {"signed in by default", true, true, -1, true},
      {"asked, signs in", true, false, 1, true},
      {"asked, declines", true, false, 0, false},
      {"no Game Center", false, true, -1, false},
  };
  for (const auto& c : cases) {
    alerts.clear();
    makeService(c.available, c.signedInByDefault);
    EXPECT_EQ(tracking->gameCenterAvailable(), c.available) << c.name;
    EXPECT_FALSE(tracking->isPlayerLoggedInToGameCenter()) << c.name;

    testing_support::LogCapture log;
    std::thread loading([&] { tracking->authenticateLocalUser(); });
    loading.join();
    settle();
    if (c.answer >= 0) {
      ASSERT_EQ(alerts.size(), 1u) << c.name << ": the sign-in view is presented";
      EXPECT_EQ(alerts[0].title, "Game Center");
      services::AlertCenter::instance().answer(c.answer);
      settle();
    } else {
      EXPECT_TRUE(alerts.empty()) << c.name;
    }
    EXPECT_EQ(tracking->isPlayerLoggedInToGameCenter(), c.signedIn) << c.name;
    EXPECT_EQ(tracking->gameCenterUserAuthenticated(), c.signedIn) << c.name;
    EXPECT_EQ(log.lines(), std::vector<std::string>{})
        << c.name << ": signed in or not, the game goes on without a word";
  }

  // A sign-out later on is followed too.
  makeService();
  signIn();
  gameCenter->signOut();
  EXPECT_FALSE(tracking->gameCenterUserAuthenticated());
  EXPECT_FALSE(tracking->isPlayerLoggedInToGameCenter());
}

TEST_F(TrackingTest, ReportsMadeWhileSignedOutAreDroppedNotKept) {
  const Report reports[] = {Report::amountByIdentifier, Report::amountByType, Report::increaseIdentifier,
                            Report::increaseType};
  // Both a player never signed in and one who signed out are covered. After a 10-point report of
  // each kind, value stays 3, achieved stays false and nothing is recorded.
  for (bool signedInOnce : {false, true}) {
    makeService();
    auto lefty = achievement("zorpa_lefty", data::AchievementTypeLefty, 3, 10);
    useCatalogue({lefty});
    if (signedInOnce) {
      signIn();
      gameCenter->signOut();
    }
    for (Report report : reports) send(*tracking, report, *lefty, 10);
    settle();
    EXPECT_EQ(lefty->value, 3) << "signed in once: " << signedInOnce;
    EXPECT_FALSE(lefty->achieved);
    EXPECT_FALSE(reportedPercent("zorpa_lefty"));

    // Signing in later does not bring the dropped progress back.
    if (signedInOnce) continue;
    signIn();
    EXPECT_EQ(lefty->value, 3);
    EXPECT_FALSE(reportedPercent("zorpa_lefty"));
  }
}

TEST_F(TrackingTest, ReportsMarkAchievedAtTheRequirementAndReportThePercentage) {
  struct Case {
    const char* name;
    int32_t value, requirement;
    bool achieved;
    Report report;
    int32_t amount;
    int32_t valueAfter;
    bool achievedAfter;
    std::optional<float> reported;
  };
  // Reporting an amount keeps the larger of value and amount but still reports the percentage of
  // what is kept: 5 against 2 stays 5 and reports 50. Increases are expected to stop at INT32_MAX.
  // An increase by identifier reports again after achievement, while one by type only counts.
  const Case cases[] = {
      {"amount above the value", 3, 10, false, Report::amountByIdentifier, 5, 5, false, 50},
      {"amount below the value: kept, reported again", 5, 10, false, Report::amountByIdentifier, 2, 5, false, 50},
      {"amount by type reaches the requirement", 3, 10, false, Report::amountByType, 10, 10, true, 100},
      {"a third", 0, 3, false, Report::amountByIdentifier, 1, 1, false, 33.333336f},
      {"requirement 0", 0, 0, false, Report::amountByIdentifier, 0, 0, true, 100},
      {"negative value", -5, 10, false, Report::amountByIdentifier, -7, -5, false, 0},
      {"increase to the requirement", 9, 10, false, Report::increaseIdentifier, 1, 10, true, 100},
      {"increase past the requirement", 10, 10, true, Report::increaseIdentifier, 1, 11, true, 100},
      {"increase stops at the largest value", INT32_MAX - 1, 10, true, Report::increaseIdentifier, 5, INT32_MAX, true,
       100},
      {"increase by type below the requirement", 3, 10, false, Report::increaseType, 2, 5, false, 50},
      {"increase by type to the requirement", 9, 10, false, Report::increaseType, 1, 10, true, 100},
      {"increase by type once achieved: counted, not reported", 10, 10, true, Report::increaseType, 1, 11, true,
       std::nullopt},
  };
  makeService();
  signIn();
  int row = 0;
  for (const auto& c : cases) {
    // Each row gets its own identifier, so its report is a separate entry in the service shared
    // across rows.
    auto a = achievement("zorpa_row_" + std::to_string(row++), data::AchievementTypeComboLength, c.value, c.requirement,
                         c.achieved);
    useCatalogue({a});
    send(*tracking, c.report, *a, c.amount);
    settle();
    EXPECT_EQ(a->value, c.valueAfter) << c.name;
    EXPECT_EQ(a->achieved, c.achievedAfter) << c.name;
    // The service stores doubles, so the expected float is widened the same way before comparing.
    const std::optional<double> expected =
        c.reported ? std::optional<double>(static_cast<double>(*c.reported)) : std::nullopt;
    EXPECT_EQ(reportedPercent(a->identifier), expected) << c.name;
    EXPECT_FALSE(a->shown) << c.name << ": the popup's flag is the game's";
  }
}

TEST_F(TrackingTest, AReportByTypeReachesEveryAchievementOfTheTypeWithItsOwnPercentage) {
  makeService();
  signIn();
  auto slow = achievement("zorpa_10_combo_streak", data::AchievementTypeComboStreak, 0, 10);
  auto fast = achievement("zorpa_2_combo_streak", data::AchievementTypeComboStreak, 0, 4);
  auto other = achievement("zorpa_lefty", data::AchievementTypeLefty, 0, 4);
  useCatalogue({slow, fast, other});

  // One type report is expected to reach both combo-streak entries, each measured against its own
  // requirement: 4 of 10 gives 40 and 4 of 4 gives 100 and achieved. The lefty entry and the
  // unknown identifier are expected to record nothing.
  tracking->reportAchievementType(data::AchievementTypeComboStreak, 4);
  tracking->reportAchievementIdentifier("zorpa_not_in_the_catalogue", 4);
  settle();

  EXPECT_EQ(slow->value, 4);
  EXPECT_FALSE(slow->achieved);
  EXPECT_EQ(reportedPercent("zorpa_10_combo_streak"), 40.0);
  EXPECT_EQ(fast->value, 4);
  EXPECT_TRUE(fast->achieved);
  EXPECT_EQ(reportedPercent("zorpa_2_combo_streak"), 100.0);
  EXPECT_EQ(other->value, 0);
  EXPECT_FALSE(reportedPercent("zorpa_lefty"));
  EXPECT_EQ(gameCenter->achievements().size(), 2u) << "an unknown identifier reports nothing";
}

// Whatever the identifier, the report is sent while the player is signed in: Game Center refuses one without a
// name, the refusal is logged, and its store stays as it was. Signed out, nothing is sent.
TEST_F(TrackingTest, AReportWithoutIdentifierIsSentAndItsRefusalLogged) {
  const std::string refusal = "Error in reporting achievements: An achievement needs an identifier";
  const std::function<void(profile::TrackingManager&)> sends[] = {
      [](profile::TrackingManager& t) { t.reportAchievementIdentifierPercentComplete("", 50); },
      [](profile::TrackingManager& t) { t.reportAchievementType(data::AchievementTypeLefty, 5); },
  };
  for (size_t way = 0; way < std::size(sends); ++way) {
    makeService();
    signIn();
    auto nameless = achievement("", data::AchievementTypeLefty, 0, 10);
    useCatalogue({nameless});
    // A first valid report creates the store file. waitUntilSaved makes sure the file on disk is
    // complete before it is read.
    tracking->reportAchievementIdentifierPercentComplete("zorpa_lefty", 40);
    settle();
    gameCenter->waitUntilSaved();
    const std::optional<std::string> before = os::readFile(store);
    ASSERT_TRUE(before) << way;

    testing_support::LogCapture log;
    // Both ways reach the service with an empty identifier: once directly, and once through a type
    // report that hits the nameless catalogue entry. Each must log the refusal and leave the
    // stored file and its single entry unchanged.
    sends[way](*tracking);
    settle();
    gameCenter->waitUntilSaved();
    EXPECT_EQ(log.lines(), std::vector<std::string>{refusal}) << way;
    EXPECT_EQ(os::readFile(store), before) << way;
    EXPECT_EQ(gameCenter->achievements().size(), 1u) << way;

    log.clear();
    gameCenter->signOut();
    sends[way](*tracking);
    settle();
    EXPECT_EQ(log.lines(), std::vector<std::string>{}) << way << ": signed out, nothing is sent";
  }
}

TEST_F(TrackingTest, CompletingAnAchievementAsksForItsBannerOnce) {
  makeService();
  signIn();
  std::vector<std::string> banners;
  gameCenter->setCompletionBannerPresenter([&](const std::string& identifier) { banners.push_back(identifier); });
  auto medal = achievement("zorpa_gold_medal", data::AchievementTypeMedal, 0, 2);
  useCatalogue({medal});
  // Four increases against a requirement of 2 keep counting up to 4. The banner is expected only
  // once, for the completion.
  for (int run = 0; run < 4; ++run) tracking->increaseAchievementIdentifier("zorpa_gold_medal", 1);
  settle();
  EXPECT_EQ(medal->value, 4);
  EXPECT_EQ(banners, std::vector<std::string>{"zorpa_gold_medal"});
}

TEST_F(TrackingTest, ScoresKeepTheirFull64BitValue) {
  makeService();
  signIn();
  // 2^31 + 7 does not fit in 32 bits, so a truncated store would show. The entry's context is
  // expected to be 0.
  const int64_t score = (int64_t{1} << 31) + 7;
  tracking->reportScore(score, "zorpa_global");
  settle();
  const auto board = gameCenter->leaderboard("zorpa_global");
  ASSERT_EQ(board.size(), 1u);
  EXPECT_EQ(board[0].value, score);
  EXPECT_EQ(board[0].context, 0u);
}
