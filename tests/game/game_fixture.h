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

class GameProbe : public game::NinjaGame {
 public:
  using game::NinjaGame::_achievementNode;
  using game::NinjaGame::_addition;
  using game::NinjaGame::_bambooFalls;
  using game::NinjaGame::_bambooIsHurt;
  using game::NinjaGame::_bambooRed;
  using game::NinjaGame::_bambooTimer;
  using game::NinjaGame::_collectibleTimer;
  using game::NinjaGame::_comboDirection;
  using game::NinjaGame::_comboStartTimer;
  using game::NinjaGame::_currentDifficulty;
  using game::NinjaGame::_deflectSequence;
  using game::NinjaGame::_dropletType;
  using game::NinjaGame::_floatTimer;
  using game::NinjaGame::_gameNode;
  using game::NinjaGame::_gameParallax;
  using game::NinjaGame::_gameTime;
  using game::NinjaGame::_greenFilter;
  using game::NinjaGame::_hitAnimationCounter;
  using game::NinjaGame::_hitBoxDeath;
  using game::NinjaGame::_hitBoxDeflect;
  using game::NinjaGame::_jumpCounter;
  using game::NinjaGame::_loverAchievementTrackers;
  using game::NinjaGame::_maxFloatSpeed;
  using game::NinjaGame::_maxJumps;
  using game::NinjaGame::_menuNode;
  using game::NinjaGame::_ninjaAnimation;
  using game::NinjaGame::_ninjaBasePosition;
  using game::NinjaGame::_ninjaDirection;
  using game::NinjaGame::_ninjaNode;
  using game::NinjaGame::_ninjaSpeed;
  using game::NinjaGame::_ninjaState;
  using game::NinjaGame::_overdriveCounter;
  using game::NinjaGame::_overdriveModeOn;
  using game::NinjaGame::_pauseTimer;
  using game::NinjaGame::_possibleSequences;
  using game::NinjaGame::_riceBallTimer;
  using game::NinjaGame::_scoreLabel;
  using game::NinjaGame::_selectedSide;
  using game::NinjaGame::_sequenceShooter;
  using game::NinjaGame::_splahed;
  using game::NinjaGame::_state;
  using game::NinjaGame::_timeSinceSceneStart;
  using game::NinjaGame::_tipSprite;
  using game::NinjaGame::_traps;
  using game::NinjaGame::_trapShooters;
  using game::NinjaGame::_tutorialAnimation;
  // Deflect sequences and run achievements.
  using game::NinjaGame::_achievementsGotOnThisRun;
  using game::NinjaGame::_aura;
  using game::NinjaGame::_avoidTrapsTimer;
  using game::NinjaGame::_blinkBarAfterComboTimer;
  using game::NinjaGame::_bonusLabel;
  using game::NinjaGame::_cheerLabel;
  using game::NinjaGame::_combo;
  using game::NinjaGame::_comboCounter;
  using game::NinjaGame::_flashNinjaAfterCombo;
  using game::NinjaGame::_highAirCounter;
  using game::NinjaGame::_longestCombo;
  using game::NinjaGame::_overdriveAmount;
  using game::NinjaGame::_overdriveBar;
  using game::NinjaGame::_overdriveTimer;
  using game::NinjaGame::activateCollectible;
  using game::NinjaGame::addScore;
  using game::NinjaGame::appearSmoke;
  using game::NinjaGame::createInitialTraps;
  using game::NinjaGame::deflectSequenceFinished;
  using game::NinjaGame::deflectTrap;
  using game::NinjaGame::getBonus;
  using game::NinjaGame::hitByTrap;
  using game::NinjaGame::hitTest;
  using game::NinjaGame::queueUnlockedAchievements;
  using game::NinjaGame::setScore;
  using game::NinjaGame::shootTrap;
  using game::NinjaGame::startNewGame;
  using game::NinjaGame::updatePole;
  using game::NinjaGame::updateTraps;
  using game::NinjaGame::waterSplash;
  // Overdrive and scripted waves.
  using game::NinjaGame::_bambooTopPosition;
  using game::NinjaGame::_barBorderBlinkColor1;
  using game::NinjaGame::_barBorderBlinkColor2;
  using game::NinjaGame::_barFillBlinkColor1;
  using game::NinjaGame::_barFillBlinkColor2;
  using game::NinjaGame::_currentSequenceTrap;
  using game::NinjaGame::_hudNode;
  using game::NinjaGame::_mirrorSequence;
  using game::NinjaGame::_nextTrapSequence;
  using game::NinjaGame::_overdriveBarBlinkTimer;
  using game::NinjaGame::_overdriveBarSize;
  using game::NinjaGame::_redSmokeTimer;
  using game::NinjaGame::_sequenceAreaClear;
  using game::NinjaGame::_sequenceLaunched;
  using game::NinjaGame::_sequenceOn;
  using game::NinjaGame::_sequenceTimer;
  using game::NinjaGame::_sequenceWaitTimer;
  using game::NinjaGame::_superBarBorderColor;
  using game::NinjaGame::_superBarFillColor;
  using game::NinjaGame::_yellowFilter;
  using game::NinjaGame::enterOverdriveMode;
  using game::NinjaGame::setOverdriveBarValue;
  using game::NinjaGame::updateSequences;
};

// Records what the layer reports to the Game Center service.
class RecordedReports : public game::TrackingReports {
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
