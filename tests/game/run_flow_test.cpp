// The game states from the title screen through a run and its end in the pond back to the menu, and the order
// of the per-frame step that drives them.
#include <nlohmann/json.hpp>

#include "data/asset_manager.h"
#include "game/analytics_log.h"
#include "game/game_fixture.h"
#include "profile/game_manager.h"
#include "support/main_queue_wait.h"

namespace {

// The analytics log's last line of that kind and name, or null.
nlohmann::json lastLogLineOf(const std::string& kind, const std::string& name) {
  nlohmann::json found;
  for (const std::string& text : testing_support::analyticsLogLines()) {
    auto line = nlohmann::json::parse(text, nullptr, false);
    if (line.is_object() && line.value("kind", "") == kind && line.value("name", "") == name) found = std::move(line);
  }
  return found;
}

}  // namespace

TEST_F(GameTest, BuildsIntoTheTitleScreenWithTheNinjaOnTheFullPole) {
  EXPECT_EQ(game->_state, game::GameStateMenu);
  EXPECT_EQ(game->score(), -1);
  EXPECT_EQ(game->_ninjaState, game::NinjaStateStanding);
  EXPECT_FLOAT_EQ(ninjaY(), 122);
  EXPECT_TRUE(game->_menuNode->isVisible());
  ASSERT_TRUE(game->_ninjaAnimation);
  EXPECT_EQ(game->_ninjaAnimation->state().current(0)->animation->name(), "idle3");
  // The layer's update is scheduled on the engine: each frame of the director steps it once.
  const float before = game->_timeSinceSceneStart;
  frames(3);
  EXPECT_NEAR(game->_timeSinceSceneStart - before, 3 * kDt, 1e-6);
}

TEST_F(GameTest, FirstTapEverOpensHowToPlayWhoseClosingTapStartsTheFirstRun) {
  profile::GameManager::instance().localPlayer()->runBefore = false;
  tap(240);
  EXPECT_EQ(game->_state, game::GameStateTutorial);
  EXPECT_TRUE(profile::GameManager::instance().localPlayer()->runBefore);
  EXPECT_FLOAT_EQ(game->_gameTime, 10);
  ASSERT_TRUE(game->_tutorialAnimation);

  frames(30);
  tap(240);  // too early: the first cycle has not ended
  EXPECT_EQ(game->_state, game::GameStateTutorial);

  // The first completed cycle (6 s authored, played at 1.5 times) opens the screen for closing.
  const int waited = framesUntil([&] { return game->_gameTime <= 0; });
  EXPECT_NEAR((30 + waited) * kDt, 4.0, 0.05);
  EXPECT_EQ(game->_menuNode->getChildByTag(202) != nullptr, true);

  tap(80);
  EXPECT_EQ(game->_state, game::GameStatePlaying);
  EXPECT_EQ(game->score(), 0);
  EXPECT_EQ(game->_ninjaDirection, data::DirectionLeft);
  EXPECT_FALSE(game->_menuNode->isVisible());
  EXPECT_EQ(game->_menuNode->getChildByTag(201), nullptr);
  EXPECT_EQ(game->_menuNode->getChildByTag(202), nullptr);
  EXPECT_TRUE(game->_traps.empty()) << "the first run after start-up brings no smoke";
}

TEST_F(GameTest, RunStartResetsTheRunAndMakesFourShootersFromThePoleTop) {
  tap(240);
  ASSERT_EQ(game->_state, game::GameStatePlaying);
  EXPECT_EQ(game->_ninjaDirection, data::DirectionRight);
  EXPECT_EQ(game->_maxJumps, 5);
  EXPECT_FLOAT_EQ(game->_bambooTimer, 2);
  EXPECT_GE(game->_collectibleTimer, 10);
  EXPECT_LT(game->_collectibleTimer, 22);
  EXPECT_EQ(game->_ninjaAnimation->state().current(0)->animation->name(), "idle2");
  ASSERT_EQ(game->_trapShooters.size(), 4u);
  EXPECT_FLOAT_EQ(game->_trapShooters[0]->heightMin, 132);
  EXPECT_FLOAT_EQ(game->_trapShooters[3]->heightMax, 522);
}

TEST_F(GameTest, RunStartedWhileThePoleStillRisesTakesTheShooterBandsFromWhereThePoleStands) {
  game->_ninjaBasePosition = 60;  // as on the menu shortly after a run lost by the pole
  tap(240);
  ASSERT_EQ(game->_trapShooters.size(), 4u);
  EXPECT_FLOAT_EQ(game->_trapShooters[0]->heightMin, 70);
  EXPECT_FLOAT_EQ(game->_trapShooters[3]->heightMax, 460);
  // The ninja himself starts on the full pole.
  EXPECT_FLOAT_EQ(game->_ninjaBasePosition, 122);
  EXPECT_FLOAT_EQ(ninjaY(), 122);
}

TEST_F(GameTest, DeadlyHitStopsTheRunThenTheNinjaSplashesOnceAndTheMenuReturns) {
  startQuietRun(data::DirectionRight);
  frames(5);
  // A shuriken from the left reaches his back.
  auto trap = launch("Shuriken", {c() - 30, 122 + 40}, 300);
  frames(1);
  ASSERT_EQ(game->_state, game::GameStateLost);
  EXPECT_EQ(game->_ninjaState, game::NinjaStateFalling);
  // The run end ran in the same frame as the hit: the hit stop already counted this frame down.
  EXPECT_NEAR(game->_pauseTimer, 0.6f - kDt, 1e-5);
  EXPECT_TRUE(game->_ninjaAnimation->paused());
  EXPECT_EQ(game->_ninjaAnimation->state().current(0)->animation->name(), "fail2");
  EXPECT_FALSE(trap->active);

  // Nothing moves during the hit stop.
  const engine::Vec2 trapAt = trap->position();
  const float y = ninjaY();
  frames(30);
  EXPECT_EQ(trap->position(), trapAt);
  EXPECT_FLOAT_EQ(ninjaY(), y);

  int splashFrame = -1, frame = 0;
  size_t trapsBeforeSplash = 0;
  while (game->_state == game::GameStateLost && frame < 600) {
    trapsBeforeSplash = game->_traps.size();
    frames(1);
    ++frame;
    if (game->_splahed && splashFrame < 0) {
      splashFrame = frame;
      EXPECT_LT(ninjaY(), -20);
      EXPECT_GE(game->_traps.size() - trapsBeforeSplash, 25u);
    }
  }
  ASSERT_GE(splashFrame, 0);
  EXPECT_EQ(game->_state, game::GameStateMenu);
  EXPECT_EQ(game->_ninjaState, game::NinjaStateSunk);
  EXPECT_LT(ninjaY(), -40);
  EXPECT_TRUE(game->_menuNode->isVisible());

  // The leaderboard hears once, with the best score, at the splash.
  int scoreReports = 0;
  for (const auto& report : reports->reports)
    if (report.kind == "score") {
      ++scoreReports;
      EXPECT_EQ(report.what, "zorpa_global");
      EXPECT_EQ(report.amount, 0);
    }
  EXPECT_EQ(scoreReports, 1);
  // The run's length and score end with the splash, the score as a number.
  const auto runEnd = lastLogLineOf("timed_event_end", "game_length_and_score");
  ASSERT_TRUE(runEnd.is_object());
  EXPECT_TRUE(runEnd["parameters"]["Score"].is_number_integer()) << runEnd.dump();
  EXPECT_EQ(runEnd["parameters"]["Score"], game->score());

  // A tap while he is still under the water does nothing; 0.2 s later he stands and a tap starts the next run.
  tap(240);
  EXPECT_EQ(game->_state, game::GameStateMenu);
  framesUntil([&] { return game->_ninjaState == game::NinjaStateStanding; }, 20);
  EXPECT_EQ(game->_ninjaState, game::NinjaStateStanding);
  const size_t before = game->_traps.size();
  tap(80);
  EXPECT_EQ(game->_state, game::GameStatePlaying);
  EXPECT_GE(game->_traps.size() - before, 10u) << "smoke hides his return onto the pole";
  EXPECT_FLOAT_EQ(ninjaY(), 122);
}

TEST_F(GameTest, TheSplashReportsTheBestStoredScoreOrTheRunsOwnWhenItIsBetter) {
  const struct {
    std::vector<int> stored;
    int run;
    int reported;
  } cases[] = {
      {{300, 200}, 150, 300},
      {{500, 400, 300, 200, 100}, 0, 500},
      {{300, 200}, 450, 450},  // a new record reaches the leaderboard at this splash already
      {{}, 80, 80},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.run);
    // The save after the last run ends with a reload that replaces the profile: let it land first.
    testing_support::settle();
    startQuietRun();
    auto player = profile::GameManager::instance().localPlayer();
    ASSERT_TRUE(player);
    player->highScores.clear();
    for (int score : c.stored) player->highScores.push_back(profile::ScoreItem::scoreWithInt(score));
    game->setScore(c.run, false);
    reports->reports.clear();
    // The run is lost: he falls from the pole into the pond.
    game->_state = game::GameStateLost;
    game->_ninjaState = game::NinjaStateFalling;
    game->_ninjaSpeed = 0;
    framesUntil([&] { return game->_state == game::GameStateMenu; }, 600);
    ASSERT_TRUE(game->_splahed);
    std::vector<int64_t> scores;
    for (const auto& report : reports->reports)
      if (report.kind == "score" && report.what == "zorpa_global") scores.push_back(report.amount);
    EXPECT_EQ(scores, (std::vector<int64_t>{c.reported}));
    framesUntil([&] { return game->_ninjaState == game::NinjaStateStanding; }, 60);
  }
}

TEST_F(GameTest, TheHitStopFrameThatEndsSkipsTheRunButMovesTheNinjaNextFrame) {
  startQuietRun();
  tap(240);  // a jump
  frames(3);
  game->_pauseTimer = 0.04f;
  const float y = ninjaY();
  frames(3);  // the third frame ends the stop
  EXPECT_FLOAT_EQ(ninjaY(), y);
  EXPECT_LE(game->_pauseTimer, 0);
  frames(1);
  EXPECT_NE(ninjaY(), y);
}

TEST_F(GameTest, StandingStillFromTheRunStartLosesThroughThePoleAfterThreeAndAHalfSeconds) {
  startQuietRun();
  const int lost = framesUntil([&] { return game->_state != game::GameStatePlaying; }, 400);
  EXPECT_NEAR(lost * kDt, 3.5f, 2 * kDt);
  EXPECT_EQ(game->_state, game::GameStateLost);
  EXPECT_EQ(game->_ninjaState, game::NinjaStateFalling);
  framesUntil([&] { return game->_state == game::GameStateMenu; }, 300);
  EXPECT_EQ(game->_state, game::GameStateMenu);
  EXPECT_TRUE(game->_splahed);
}

TEST_F(GameTest, AvoidTrapsIsReportedInTheWholeTenthSecondWhileTheScoreIsZero) {
  startQuietRun();
  game->_bambooFalls = false;  // the pole holds however long he stands
  for (int second = 0; second < 11; ++second) {
    tap(240);
    frames(60);
  }
  int reportsAtTen = 0;
  for (const auto& report : reports->reports)
    if (report.kind == "type" && report.what == std::to_string(data::AchievementTypeAvoidTraps)) {
      EXPECT_EQ(report.amount, 10);
      ++reportsAtTen;
    }
  EXPECT_GE(reportsAtTen, 1);
}

TEST_F(GameTest, HighAirBonusOncePerFlightEachTime25PointsHigher) {
  startQuietRun();
  for (int jump = 0; jump < 5; ++jump) {
    touchBegan(240);
    frames(22);
    touchEnded(240);
  }
  framesUntil([&] { return game->_ninjaState == game::NinjaStateStanding; }, 1000);
  int bonuses = 0;
  for (const auto& report : reports->reports)
    if (report.kind == "type" && report.what == std::to_string(data::AchievementTypeHighAir)) ++bonuses;
  ASSERT_EQ(bonuses, 1) << "five full jumps reach above 800 points once";
  EXPECT_EQ(game->score(), 5);
}

TEST_F(GameTest, OnTheMenuTrapsStillFlyButNothingIsShot) {
  startQuietRun();
  auto trap = launch("Shuriken", {40, 400}, 100);
  game->createInitialTraps();
  game->_state = game::GameStateMenu;
  const float x = trap->position().x;
  frames(60);
  EXPECT_NEAR(trap->position().x, x + 100, 0.5);
  EXPECT_EQ(game->_traps.size(), 1u);
}

TEST_F(GameTest, TapOnTheScoreScreensTipBarShowsTheNextTipInsteadOfStartingARun) {
  startQuietRun();
  framesUntil([&] { return game->_state == game::GameStateMenu && game->_ninjaState == game::NinjaStateStanding; },
              600);
  ASSERT_EQ(game->_state, game::GameStateMenu);
  ASSERT_TRUE(game->_tipSprite);
  auto player = profile::GameManager::instance().localPlayer();
  const int tip = player->currentTip;
  const engine::Rect bar = game->_tipSprite->worldBoundingBox();
  engine::Touch touch;
  touch.location = {bar.origin.x + bar.size.width / 2, bar.origin.y + bar.size.height / 2};
  game->touchBegan(touch);
  game->touchEnded(touch);
  EXPECT_EQ(game->_state, game::GameStateMenu);
  EXPECT_NE(profile::GameManager::instance().localPlayer()->currentTip, tip);
  tap(240);
  EXPECT_EQ(game->_state, game::GameStatePlaying) << "elsewhere a tap starts the next run";
}
