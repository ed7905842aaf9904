#pragma once
// The game layer on the real engine with a headless GL context and the baked bundle's data, art and skeletons,
// on the 320 x 480 phone (device ratio 1) unless the test process names another device. GameProbe opens the
// layer's state to the tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene.h"
#include "game/ninja_game.h"

class GameProbe : public NinjaGame {
 public:
  using NinjaGame::_achievementNode;
  using NinjaGame::_addition;
  using NinjaGame::_bambooFalls;
  using NinjaGame::_bambooIsHurt;
  using NinjaGame::_bambooRed;
  using NinjaGame::_bambooTimer;
  using NinjaGame::_collectibleTimer;
  using NinjaGame::_comboDirection;
  using NinjaGame::_comboStartTimer;
  using NinjaGame::_currentDifficulty;
  using NinjaGame::_deflectSequence;
  using NinjaGame::_dropletType;
  using NinjaGame::_floatTimer;
  using NinjaGame::_gameNode;
  using NinjaGame::_gameParallax;
  using NinjaGame::_gameTime;
  using NinjaGame::_greenFilter;
  using NinjaGame::_hitAnimationCounter;
  using NinjaGame::_hitBoxDeath;
  using NinjaGame::_hitBoxDeflect;
  using NinjaGame::_jumpCounter;
  using NinjaGame::_loverAchievementTrackers;
  using NinjaGame::_maxFloatSpeed;
  using NinjaGame::_maxJumps;
  using NinjaGame::_menuNode;
  using NinjaGame::_ninjaAnimation;
  using NinjaGame::_ninjaBasePosition;
  using NinjaGame::_ninjaDirection;
  using NinjaGame::_ninjaNode;
  using NinjaGame::_ninjaSpeed;
  using NinjaGame::_ninjaState;
  using NinjaGame::_overdriveCounter;
  using NinjaGame::_overdriveModeOn;
  using NinjaGame::_pauseTimer;
  using NinjaGame::_possibleSequences;
  using NinjaGame::_riceBallTimer;
  using NinjaGame::_scoreLabel;
  using NinjaGame::_selectedSide;
  using NinjaGame::_sequenceShooter;
  using NinjaGame::_splahed;
  using NinjaGame::_state;
  using NinjaGame::_timeSinceSceneStart;
  using NinjaGame::_tipSprite;
  using NinjaGame::_trapShooters;
  using NinjaGame::_traps;
  using NinjaGame::_tutorialAnimation;
  // Deflect sequences and run achievements.
  using NinjaGame::_achievementsGotOnThisRun;
  using NinjaGame::_aura;
  using NinjaGame::_avoidTrapsTimer;
  using NinjaGame::_blinkBarAfterComboTimer;
  using NinjaGame::_bonusLabel;
  using NinjaGame::_cheerLabel;
  using NinjaGame::_combo;
  using NinjaGame::_comboCounter;
  using NinjaGame::_flashNinjaAfterCombo;
  using NinjaGame::_highAirCounter;
  using NinjaGame::_longestCombo;
  using NinjaGame::_overdriveAmount;
  using NinjaGame::_overdriveBar;
  using NinjaGame::_overdriveTimer;
  using NinjaGame::deflectSequenceFinished;
  using NinjaGame::getBonus;
  using NinjaGame::queueUnlockedAchievements;
  using NinjaGame::activateCollectible;
  using NinjaGame::addScore;
  using NinjaGame::appearSmoke;
  using NinjaGame::createInitialTraps;
  using NinjaGame::deflectTrap;
  using NinjaGame::hitByTrap;
  using NinjaGame::hitTest;
  using NinjaGame::setScore;
  using NinjaGame::shootTrap;
  using NinjaGame::startNewGame;
  using NinjaGame::updatePole;
  using NinjaGame::updateTraps;
  using NinjaGame::waterSplash;
  // Overdrive and scripted waves.
  using NinjaGame::_barBorderBlinkColor1;
  using NinjaGame::_barBorderBlinkColor2;
  using NinjaGame::_barFillBlinkColor1;
  using NinjaGame::_barFillBlinkColor2;
  using NinjaGame::_bambooTopPosition;
  using NinjaGame::_currentSequenceTrap;
  using NinjaGame::_hudNode;
  using NinjaGame::_mirrorSequence;
  using NinjaGame::_nextTrapSequence;
  using NinjaGame::_overdriveBarBlinkTimer;
  using NinjaGame::_overdriveBarSize;
  using NinjaGame::_redSmokeTimer;
  using NinjaGame::_sequenceAreaClear;
  using NinjaGame::_sequenceLaunched;
  using NinjaGame::_sequenceOn;
  using NinjaGame::_sequenceTimer;
  using NinjaGame::_sequenceWaitTimer;
  using NinjaGame::_superBarBorderColor;
  using NinjaGame::_superBarFillColor;
  using NinjaGame::_yellowFilter;
  using NinjaGame::enterOverdriveMode;
  using NinjaGame::setOverdriveBarValue;
  using NinjaGame::updateSequences;
};

// Records what the layer reports to the Game Center service.
class RecordedReports : public TrackingReports {
 public:
  struct Report {
    std::string kind;  // "type", "increase", "identifier", "score"
    std::string what;  // the type number, identifier or leaderboard
    int64_t amount;
  };
  void reportAchievementType(data::AchievementType type, int amount) override {
    reports.push_back({"type", std::to_string(type), amount});
  }
  void increaseAchievementIdentifier(const std::string& identifier, int value) override {
    reports.push_back({"increase", identifier, value});
  }
  void reportAchievementIdentifier(const std::string& identifier, int amount) override {
    reports.push_back({"identifier", identifier, amount});
  }
  void reportScore(int64_t score, const std::string& leaderboard) override {
    reports.push_back({"score", leaderboard, score});
  }
  std::vector<Report> reports;
};

class GameTest : public ::testing::Test {
 public:
  static constexpr float kDt = 1.0f / 60;

 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  // Frames of the director (actions, skeletons and the layer's step), each of dt seconds.
  void frames(int count, float dt = kDt);
  // Frames until the condition holds (at most `limit`); the number of frames run.
  template <class Condition>
  int framesUntil(Condition condition, int limit = 2000) {
    int count = 0;
    while (!condition() && count < limit) {
      frames(1);
      ++count;
    }
    return count;
  }
  // A touch at the x position (GL points), halfway up the screen.
  void touchBegan(float x, int id = 1);
  void touchEnded(float x, int id = 1);
  void tap(float x, int id = 1) {
    touchBegan(x, id);
    touchEnded(x, id);
  }
  // A run in progress with no shooters, the ninja standing on the full pole and facing the side.
  void startQuietRun(int facing = data::DirectionRight);
  float ninjaY() const { return game->_ninjaNode->position().y; }
  // The kind of the catalogue with that name.
  static std::shared_ptr<data::TrapType> kind(const std::string& name);
  // A trap of the kind in flight at the position with the horizontal speed, added like a shot.
  std::shared_ptr<data::TrapSprite> launch(const std::string& kindName, engine::Vec2 position, float speedX);

  // The window width and its centre, where the ninja stands.
  float W() const;
  float c() const { return W() / 2; }

  std::shared_ptr<engine::Scene> scene;
  std::shared_ptr<GameProbe> game;
  std::shared_ptr<RecordedReports> reports;
};
