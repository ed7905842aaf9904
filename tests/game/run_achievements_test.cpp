// Achievement counting during a run: the queue step that collects the achievements a run completes for the
// popup, the run start that restarts one-run progress, and the whole chain from a deflection or a closed sequence
// through the Game Center service to the queue.
#include <thread>

#include "data/asset_manager.h"
#include "game/game_fixture.h"
#include "os/main_queue.h"
#include "os/paths.h"
#include "profile/tracking_manager.h"

namespace {

// Base for the achievement tests: SetUp snapshots each catalogue achievement's value, achieved and
// shown flags and every trap tracker's count, and TearDown drains the main queue and writes the
// snapshot back, since the catalogue and trackers outlive each test.
class RunAchievementsTest : public GameTest {
 protected:
  // The catalogue's achievements and the trackers are shared by the whole process: each test leaves them as it
  // found them.
  void SetUp() override {
    GameTest::SetUp();
    // Shared pointers are kept, so the restore writes into the same objects the game holds.
    for (const auto& [identifier, a] : data::AssetManager::instance().achievements())
      savedAchievements.push_back({a, a->value, a->achieved, a->shown});
    for (const auto& kind : data::AssetManager::instance().traps())
      for (const auto& tracker : kind->achievementTrackers) savedCounts.push_back({tracker, tracker->count});
  }
  void TearDown() override {
    // Draining first lets main-queue work still pending finish changing achievements before the
    // snapshot is written back, so a late callback cannot overwrite the restored values.
    settle();
    for (const auto& saved : savedAchievements) {
      saved.achievement->value = saved.value;
      saved.achievement->achieved = saved.achieved;
      saved.achievement->shown = saved.shown;
    }
    for (const auto& [tracker, count] : savedCounts) tracker->count = count;
    GameTest::TearDown();
  }

  // Loops until a drain runs nothing, since work it runs may queue more.
  static void settle() {
    while (os::MainQueue::instance().drain() > 0) {
    }
  }

  static data::Achievement& achievement(const std::string& identifier) {
    return *data::AssetManager::instance().achievements().at(identifier);
  }
  // Searches one trap kind's trackers by achievement identifier; when none matches it records a
  // non-fatal failure and returns null.
  static std::shared_ptr<data::AchievementTracker> tracker(const std::string& kindName, const std::string& identifier) {
    for (const auto& candidate : kind(kindName)->achievementTrackers)
      if (candidate->achievementId == identifier) return candidate;
    ADD_FAILURE() << "no tracker " << identifier << " on " << kindName;
    return nullptr;
  }
  // Identifiers of the achievements queued for the popup, in queue order.
  std::vector<std::string> queued() const {
    std::vector<std::string> identifiers;
    for (const auto& a : game->_achievementsGotOnThisRun) identifiers.push_back(a->identifier);
    return identifiers;
  }

  struct Saved {
    std::shared_ptr<data::Achievement> achievement;
    int32_t value;
    bool achieved, shown;
  };
  std::vector<Saved> savedAchievements;
  std::vector<std::pair<std::shared_ptr<data::AchievementTracker>, int>> savedCounts;
};

// One achievement state before queueing, and whether the queue step should take it.
struct QueueCase {
  const char* name;
  bool achieved;
  int32_t value;  // the requirement is 10
  bool shown;
  bool queued;
};

class QueueTable : public RunAchievementsTest, public ::testing::WithParamInterface<QueueCase> {};

// shown ends true if it started true or if the call queued it, so queueing also marks the
// achievement shown.
TEST_P(QueueTable, QueuesAchievedCompleteAndUnshownAchievements) {
  const QueueCase& c = GetParam();
  data::Achievement& tenHits = achievement("zorpa_10_hit_combo");
  ASSERT_EQ(tenHits.requirement, 10);
  tenHits.achieved = c.achieved;
  tenHits.value = c.value;
  tenHits.shown = c.shown;
  game->queueUnlockedAchievements({"zorpa_10_hit_combo"});
  EXPECT_EQ(queued(), c.queued ? std::vector<std::string>{"zorpa_10_hit_combo"} : std::vector<std::string>{});
  EXPECT_EQ(tenHits.shown, c.shown || c.queued);
}

// Only the first two cases meet all three conditions: achieved, value at least the requirement of
// 10, and not yet shown.
INSTANTIATE_TEST_SUITE_P(Achievements, QueueTable,
                         ::testing::Values(QueueCase{"complete", true, 10, false, true},
                                           QueueCase{"beyond_its_requirement", true, 14, false, true},
                                           QueueCase{"achieved_but_progress_restarted", true, 3, false, false},
                                           QueueCase{"not_achieved", false, 10, false, false},
                                           QueueCase{"popup_already_shown", true, 10, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Three achievements are made complete; only their order and repetition decide the queue.
TEST_F(RunAchievementsTest, EachAchievementEntersTheQueueOnceInTheOrderGiven) {
  for (const char* identifier : {"zorpa_10_hit_combo", "zorpa_20_hit_combo", "zorpa_lefty"}) {
    achievement(identifier).achieved = true;
    achievement(identifier).value = achievement(identifier).requirement;
  }
  // The unknown identifier is skipped, and 20 is queued before 10, so the queue follows the order
  // of the argument, not the catalogue.
  game->queueUnlockedAchievements({"zorpa_no_such_achievement", "zorpa_20_hit_combo", "zorpa_10_hit_combo"});
  // A second site in the same frame, and one that finds the achievement unshown again, queue nothing new.
  game->queueUnlockedAchievements({"zorpa_10_hit_combo", "zorpa_10_hit_combo"});
  achievement("zorpa_20_hit_combo").shown = false;
  game->queueUnlockedAchievements({"zorpa_20_hit_combo", "zorpa_lefty"});
  // zorpa_20_hit_combo appears once even after being marked unshown, so the queue itself refuses
  // duplicates; zorpa_lefty joins at the end.
  EXPECT_EQ(queued(), (std::vector<std::string>{"zorpa_20_hit_combo", "zorpa_10_hit_combo", "zorpa_lefty"}));
}

// The layer gathers lover trackers from every trap kind; the catalogue holds exactly one, and it
// tracks Bomb.
TEST_F(RunAchievementsTest, LoverTrackersAreGatheredOnceOverAllKinds) {
  std::vector<std::string> lovers;
  for (const auto& t : game->_loverAchievementTrackers) {
    EXPECT_TRUE(t->lover());
    lovers.push_back(t->achievementId);
  }
  EXPECT_EQ(lovers, std::vector<std::string>{"zorpa_5_bombs_in_a_row"});
  EXPECT_EQ(game->_loverAchievementTrackers[0]->trackedType(), kind("Bomb"));
}

TEST_F(RunAchievementsTest, RunStartRestartsOneRunProgressAndKeepsWhatWasAchieved) {
  startQuietRun();
  const auto arrows = tracker("Arrow", "zorpa_25_arrows");
  const auto bombs = tracker("Bomb", "zorpa_5_bombs_in_a_row");
  const auto allTraps = tracker("Arrow", "zorpa_1000_traps");
  ASSERT_TRUE(arrows->oneRun) << "a combo tracker counts one run";
  ASSERT_TRUE(bombs->oneRun) << "a lover tracker counts one run";
  ASSERT_FALSE(allTraps->oneRun);
  // Count 7 and value 30 differ from the reset value 0, so a reset or its absence shows in the
  // checks below.
  for (const auto& t : {arrows, bombs, allTraps}) {
    t->count = 7;
    achievement(t->achievementId).value = 30;
    achievement(t->achievementId).achieved = true;
    achievement(t->achievementId).shown = true;
  }
  game->_highAirCounter = 3;
  game->_overdriveAmount = 2;
  game->_avoidTrapsTimer = 5;
  game->_comboDirection = data::DirectionLeft;
  game->_achievementsGotOnThisRun.push_back(data::AssetManager::instance().achievements().at("zorpa_lefty"));

  // Expected effect: one-run trackers and their achievements' values go to 0 while achieved and
  // shown stay, the cross-run tracker keeps 7 and 30, the run's counters reset, and the queue
  // keeps its entry.
  game->startNewGame();

  for (const auto& t : {arrows, bombs}) {
    SCOPED_TRACE(t->achievementId);
    EXPECT_EQ(t->count, 0);
    EXPECT_EQ(achievement(t->achievementId).value, 0);
    EXPECT_TRUE(achievement(t->achievementId).achieved);
    EXPECT_TRUE(achievement(t->achievementId).shown);
  }
  EXPECT_EQ(allTraps->count, 7);
  EXPECT_EQ(achievement("zorpa_1000_traps").value, 30);
  EXPECT_EQ(game->_highAirCounter, 0);
  EXPECT_EQ(game->_overdriveAmount, 0);
  EXPECT_FLOAT_EQ(game->_avoidTrapsTimer, 0);
  EXPECT_EQ(game->_comboDirection, data::DirectionNone);
  EXPECT_EQ(queued(), std::vector<std::string>{"zorpa_lefty"}) << "the queue waits for the score screen";
}

// The layer's reports reach a Game Center service of the test's own, which raises the catalogue's progress as the
// game's service does while the player is signed in.
class ServiceReports : public RecordedReports {
 public:
  // Records each report as the base does, then forwards the same call to the real tracking
  // service.
  explicit ServiceReports(profile::TrackingManager& service) : service_(service) {}
  void reportAchievementType(data::AchievementType type, int amount) override {
    RecordedReports::reportAchievementType(type, amount);
    service_.reportAchievementType(type, amount);
  }
  void increaseAchievementIdentifier(const std::string& identifier, int value) override {
    RecordedReports::increaseAchievementIdentifier(identifier, value);
    service_.increaseAchievementIdentifier(identifier, value);
  }
  void reportAchievementIdentifier(const std::string& identifier, int amount) override {
    RecordedReports::reportAchievementIdentifier(identifier, amount);
    service_.reportAchievementIdentifier(identifier, amount);
  }

 private:
  profile::TrackingManager& service_;
};

// Runs the real chain: a TrackingManager over a Game Center store of its own, signed in, with
// every achievement cleared so progress starts from zero.
class ReportChainTest : public RunAchievementsTest {
 protected:
  void SetUp() override {
    RunAchievementsTest::SetUp();
    services::GameCenterOptions options;
    // A store file named after the test keeps each test's Game Center progress apart.
    options.store =
        os::Paths::dataDir() / (std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".json");
    gameCenter = std::make_unique<services::GameCenter>(options);
    service = std::make_unique<profile::TrackingManager>(*gameCenter, [] { return 0.0; });
    // Signed in as the loading scene signs in: from another thread, completed on the main queue.
    std::thread loading([this] { service->authenticateLocalUser(); });
    // Authentication completes on the main queue, so the login check only holds after joining the
    // thread and settling.
    loading.join();
    settle();
    ASSERT_TRUE(service->isPlayerLoggedInToGameCenter());
    reports = std::make_shared<ServiceReports>(*service);
    game->setTracking(reports);
    // Cleared after sign-in so each test starts with nothing achieved; TearDown still restores the
    // snapshot taken by the base SetUp.
    for (const auto& [identifier, a] : data::AssetManager::instance().achievements()) {
      a->value = 0;
      a->achieved = a->shown = false;
    }
  }
  void TearDown() override {
    settle();
    // Waits for the store write to finish before the base restores the catalogue.
    gameCenter->waitUntilSaved();
    RunAchievementsTest::TearDown();
  }

  // Taps right of centre to jump, deflects length traps launched 40 points above the ninja, then
  // waits up to 300 frames for the landing that closes the sequence.
  void closeSequence(int length, const char* kindName = "Shuriken") {
    tap(W() * 3 / 4);
    for (int i = 0; i < length; ++i) game->deflectTrap(launch(kindName, {c(), ninjaY() + 40}, -100));
    framesUntil([&] { return game->_ninjaState == game::NinjaStateStanding; }, 300);
    ASSERT_EQ(game->_ninjaState, game::NinjaStateStanding);
  }

  std::unique_ptr<services::GameCenter> gameCenter;
  std::unique_ptr<profile::TrackingManager> service;
};

TEST_F(ReportChainTest, ASequenceOfTenQueuesItsAchievementOnceAndOnlyWhenComplete) {
  startQuietRun();
  // Nine falls one short of the requirement of ten; the later sequence of twelve completes it
  // again, yet the queue still holds it once.
  closeSequence(9);
  EXPECT_FALSE(achievement("zorpa_10_hit_combo").achieved);
  EXPECT_TRUE(queued().empty());
  closeSequence(10);
  EXPECT_TRUE(achievement("zorpa_10_hit_combo").achieved);
  EXPECT_EQ(queued(), std::vector<std::string>{"zorpa_10_hit_combo"});
  closeSequence(12);
  EXPECT_EQ(queued(), std::vector<std::string>{"zorpa_10_hit_combo"});
}

TEST_F(ReportChainTest, BombsInARowAdvanceOnlyThroughTheLoverSeries) {
  startQuietRun();
  tap(W() * 3 / 4);
  auto deflect = [&](const char* kindName) { game->deflectTrap(launch(kindName, {c(), ninjaY() + 40}, -100)); };
  for (int i = 0; i < 4; ++i) deflect("Bomb");
  deflect("Kunai");  // breaks the series
  for (int i = 0; i < 4; ++i) deflect("Bomb");
  EXPECT_EQ(achievement("zorpa_5_bombs_in_a_row").value, 4);
  EXPECT_TRUE(queued().empty());
  // Bomb-series progress reaches the service only as identifier reports.
  for (const auto& report : reports->reports) {
    if (report.what == "zorpa_5_bombs_in_a_row") {
      EXPECT_EQ(report.kind, "identifier");
    }
  }
  // The fifth bomb in a row after the break completes the series.
  deflect("Bomb");
  EXPECT_TRUE(achievement("zorpa_5_bombs_in_a_row").achieved);
  EXPECT_EQ(queued(), std::vector<std::string>{"zorpa_5_bombs_in_a_row"});

  // The next run restarts the series; the achievement stays achieved and is not queued again.
  game->startNewGame();
  // The new run's shooters are removed, leaving only the traps this test launches.
  game->_trapShooters.clear();
  tap(W() * 3 / 4);
  for (int i = 0; i < 6; ++i) deflect("Bomb");
  // Six exceeds the requirement of five, but the achievement was already shown, so the queue gains
  // nothing.
  EXPECT_EQ(achievement("zorpa_5_bombs_in_a_row").value, 6);
  EXPECT_EQ(queued(), std::vector<std::string>{"zorpa_5_bombs_in_a_row"});
}

// Signed out, the sequence of twelve raises no progress, but zorpa_20_hit_combo, set achieved and
// complete directly while unshown, is still queued when the sequence closes.
TEST_F(ReportChainTest, SignedOutNothingAdvancesButAnAchievedUnshownOneIsStillQueued) {
  gameCenter->signOut();
  settle();
  ASSERT_FALSE(service->isPlayerLoggedInToGameCenter());
  achievement("zorpa_20_hit_combo").achieved = true;
  achievement("zorpa_20_hit_combo").value = 20;
  startQuietRun();
  closeSequence(12);
  EXPECT_EQ(achievement("zorpa_10_hit_combo").value, 0);
  EXPECT_FALSE(achievement("zorpa_10_hit_combo").achieved);
  EXPECT_EQ(queued(), std::vector<std::string>{"zorpa_20_hit_combo"});
}

}  // namespace
