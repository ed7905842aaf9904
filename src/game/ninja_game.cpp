// The layer's life: building it, starting a run, the ordered per-frame step and the end of a lost run.
#include "game/ninja_game.h"

#include <algorithm>

#include "data/asset_manager.h"
#include "engine/director.h"
#include "engine/shader_cache.h"
#include "game/random_draw.h"
#include "os/localized_strings.h"
#include "os/log.h"
#include "profile/game_manager.h"
#include "services/analytics.h"

namespace game {

namespace {

// Names each GameState for logStateChange's log line; "?" covers an int value outside the enum.
const char* stateName(GameState state) {
  switch (state) {
    case GameStateInit:
      return "Init";
    case GameStateMenu:
      return "Menu";
    case GameStatePlaying:
      return "Playing";
    case GameStateLost:
      return "Lost";
    case GameStateTutorial:
      return "Tutorial";
  }
  return "?";
}

}  // namespace

// The layer is made by make_shared before init runs, because init needs the layer already owned by
// a shared_ptr.
std::shared_ptr<engine::Scene> NinjaGame::scene() {
  auto scene = engine::Scene::create();
  auto layer = std::make_shared<NinjaGame>();
  layer->init();
  scene->addChild(layer);
  return scene;
}

// tracking_ starts as a GameCenterTracking; setTracking can replace it before or after init.
NinjaGame::NinjaGame() : tracking_(std::make_shared<GameCenterTracking>()) {}

// Order matters: initMainMenu must run before enterMainMenu, which reads _menuNode,
// _scoreScreenNode and _topicNode. _score = -1 makes that first enterMainMenu show the title
// screen rather than the score screen.
void NinjaGame::init() {
  const float r = _ipadRatio;
  _gameTime = 60;
  _state = GameStateInit;
  _ninjaState = NinjaStateStanding;
  _score = -1;

  playMusic(GameMusicMenu);
  engine::Director::instance().setClearColor({0.14901961f, 0.27450982f, 0.39607844f, 1.0f});

  _sequenceShooter = std::make_shared<data::TrapShooter>();
  _sequenceShooter->sequenceShooter = true;

  _jumpSpeed = 800 * r;
  _diveSpeed = -1100 * r;
  _initialFallSpeed = 0;
  _maxJumpTime = 0.35f;
  _jumpDeceleration = 1900 * r;
  _fallAccelerationFloating = 1200 * r;
  _fallAccelerationRising = 3500 * r;
  _fallAccelerationFalling = 1200 * r;
  _maxFallSpeed = 650 * r;
  _miniFloatSpeed = 250 * r;
  _superFloatSpeed = 100 * r;
  _maxFloatTime = 2;
  _trapDeflectionTime = 0.05f;
  _comboDeflectionTime = 1.5f;
  _bambooBottomPosition = 0;
  _bambooTopPosition = 122 * r;
  // The pole travels 122r between bottom and top, so it sinks in 122r / (122r / 1.5) = 1.5 s and
  // rises in 1 s.
  _bambooFallSpeed = 122 * r / 1.5f;
  _bambooRiseSpeed = 122 * r;
  _bambooTimeUntilFall = 2;
  _bambooTimeUntilRise = 1;
  _bambooWaitTimeForRise = 1;
  _overdriveMaxValue = 150;
  _overdriveReductionSpeed = 0.6f;
  _redScrollOverdriveIncrease = 50;
  _overdriveModeTime = 12;
  _collectibleMinInterval = 10;
  _parallaxFollowRatio = 0.5f;
  _addition = 1.0f / 12;
  _diveControl = false;
  _canTurnDiving = true;
  _limitedFloatTime = true;
  _bambooFalls = true;
  _blinkBarAfterComboTimer = 0;
  _firstStart = true;
  _startGameFromTutorial = true;
  _hitAnimationCounter = 0;

  initAchievementCounters();
  initGameColors();
  drawBackground();
  drawNinja();
  initMainMenu();
  initHUD();
  enableTouch();
  scheduleUpdate();
  enterMainMenu();
}

void NinjaGame::startNewGame() {
  const float r = _ipadRatio;
  // Only the first run since start-up sees _score == -1; setScore(0, true) below ends that, so
  // later runs leave the music as it is.
  if (_score == -1) playMusic(GameMusicRun);
  // Ended by runEnd at the splash, which attaches the run's score.
  services::Analytics::instance().logTimedEvent("game_length_and_score");

  _startGameFromTutorial = false;
  if (_menuNode) _menuNode->setVisible(false);
  _state = GameStatePlaying;

  _deflectSequence.clear();
  _combo.clear();
  _trapShooters.clear();
  createInitialTraps();
  _possibleSequences.clear();

  _flashNinjaAfterCombo = false;
  _bambooIsHurt = 0;
  _gameTime = 0;
  _selectedSide = data::DirectionNone;

  setScore(0, true);
  if (_hudNode) _hudNode->setVisible(true);
  if (_bonusLabel) _bonusLabel->setVisible(false);

  _jumpCounter = 0;
  _maxJumps = 5;
  _longestCombo = 0;
  _ninjaSpeed = 0;
  _maxFloatSpeed = _miniFloatSpeed;
  _floatTimer = _maxFloatTime;
  _comboTimer = 0;
  _riceBallTimer = 0;

  // 10 s plus 12 times the uniform draw; a draw of 0.5 gives 16 s before a collectible may replace
  // a normal shot.
  _collectibleTimer = static_cast<float>(_collectibleMinInterval + 12 * randomUniform());

  // A run lost in overdrive mode left the mode on; it ends before the meter is emptied, so the meter really
  // starts the run at 0.
  _overdriveTimer = 0;
  _overdriveModeOn = false;
  setOverdriveBarValue(0);
  if (_overdriveBar) {
    _overdriveBar->setBorderColor(_superBarBorderColor);
    _overdriveBar->setFillColor(_superBarFillColor);
  }

  _sequenceOn = false;
  _sequenceWaitTimer = 10;
  _sequenceAreaClear = false;
  _splahed = false;
  _comboCounter = 0;
  _highAirBonus = false;
  _highAirBonusHeight = 800 * r;

  _bambooTimer = _bambooTimeUntilFall;
  // Only now: the shooters above took their height bands from where the pole top stood when the run began.
  _ninjaBasePosition = _bambooTopPosition;

  // One plus the draw below 4; a draw of 2 asks for three clouds.
  _cloudCount = 1 + static_cast<int>(randomBelow(4));

  _ninjaNode->setPosition(_ninjaNode->position().x, _ninjaBasePosition);
  _ninjaNode->setRotation(0);
  if (_ninjaAnimation) {
    _ninjaAnimation->setAnimation(0, "idle2", true);
    setNinjaTint(1.0f);
    if (auto program = engine::ShaderCache::instance().programForKey("overdrive")) {
      _ninjaAnimation->setShaderProgram(program);
      _ninjaAnimation->enableCustomValueShader();
    }
  }

  // -101 marks that no sequence begun while standing is running.
  _comboStartTimer = -101;
  resetRunAchievements();
}

// The achievement popup's glow turns 30 degrees per second in every state, even during a hit stop.
void NinjaGame::update(float dt) {
  if (_rotatingAchievementBg) _rotatingAchievementBg->setRotation(_rotatingAchievementBg->rotation() + 30 * dt);
  _timeSinceSceneStart += dt;

  if (_state != GameStatePlaying) {
    // Traps in flight keep moving; nothing is shot and nothing is hit-tested.
    if (_pauseTimer <= 0) updateTraps(dt, false);
  } else if (_pauseTimer > 0) {
    // The hit stop: even the frame in which it ends skips the run's steps.
    _pauseTimer -= dt;
    if (_pauseTimer <= 0 && _ninjaAnimation) _ninjaAnimation->setPaused(false);
  } else {
    _gameTime += dt;
    _hitAnimationCounter -= dt;
    // Counts time survived without any score, for the avoid-traps achievements.
    if (_score == 0) avoidTrapsCheck(dt);
    spaceNinjaCheck();

    updateOverdriveBarBlink(dt);
    updateOverdriveEffects(dt);
    updateOutOfJumpsTint(dt);
    updateComboFlash(dt);
    resetNinjaTint();

    updateNinja(dt);

    updateTraps(dt, true);
    updateOverdriveCounter(dt);
    updatePole(dt, true);
    updateSequences(dt);

    updateComboWindow(dt);
    updateRiceBall(dt);

    highAirBonusCheck();
  }

  // The tail reads the state as it is now, so a run lost above is handled in the same frame, and the frame in
  // which the run end opens the menu runs the menu's step too.
  if (_state == GameStateLost) runEnd(dt);
  if (_state == GameStateMenu) {
    sunkNinjaOnMenu(dt);
    updatePole(dt, false);
    updateTitleScreen();
  } else if (_state == GameStateTutorial) {
    _gameTime -= dt;
  }
  // Clouds and bushes freeze during a hit stop or run-end pause, in any state.
  if (_pauseTimer <= 0) {
    updateClouds(dt);
    updateBushes(dt);
  }
  logStateChange();
  // Runs every frame; its declaration limits it to pond frames before the session's first score
  // screen.
  makeScoreScreenLabelsAhead();
}

// The timer adds up every frame played at score 0; t is whole seconds, so the report fires in each
// frame of the tenth or twenty-fifth second until isAchieved turns true, e.g. at 10.0 to 10.99 s.
void NinjaGame::avoidTrapsCheck(float dt) {
  _avoidTrapsTimer += dt;
  const int t = static_cast<int>(_avoidTrapsTimer);
  if ((t == 10 && !isAchieved("zorpa_avoid_traps_10")) || (t == 25 && !isAchieved("zorpa_avoid_traps_25")))
    tracking_->reportAchievementType(data::AchievementTypeAvoidTraps, t);
  queueUnlockedAchievements({"zorpa_avoid_traps_10", "zorpa_avoid_traps_25"});
}

void NinjaGame::spaceNinjaCheck() {
  // 7500r above the layer's origin; once achieved, the catalogue's flag stops further reports.
  if (_ninjaNode->position().y > 7500 * _ipadRatio && !isAchieved("zorpa_space_ninja")) {
    tracking_->reportAchievementType(data::AchievementTypeSpaceNinja, 1);
    queueUnlockedAchievements({"zorpa_space_ninja"});
  }
}

// At most one bonus per flight: _highAirBonus stays set until cleared elsewhere, and each bonus
// raises the bar by 25r, e.g. 800r, then 825r, then 850r.
void NinjaGame::highAirBonusCheck() {
  if (_highAirBonus || _ninjaNode->position().y <= _highAirBonusHeight) return;
  _highAirBonus = true;
  _highAirBonusHeight += 25 * _ipadRatio;
  _highAirCounter += 1;
  tracking_->reportAchievementType(data::AchievementTypeHighAir, _highAirCounter);
  queueUnlockedAchievements({"zorpa_5_high_air", "zorpa_10_high_air"});
  // Five points with the localized bonus text.
  getBonus(os::localizedString("high_air_bonus"), 5);
}

// Steps the lost run's fall into the pond; a hit stop still running at the loss finishes first and
// skips the fall for that frame.
void NinjaGame::runEnd(float dt) {
  const float r = _ipadRatio;
  if (_pauseTimer > 0) {
    _pauseTimer -= dt;
    if (_pauseTimer <= 0 && _ninjaAnimation) _ninjaAnimation->setPaused(false);
    return;
  }

  float y = _ninjaNode->position().y;
  // Falling from rest gains 1200r per second downwards and is capped at 650r per second, which it
  // reaches after about 0.54 s.
  if (_ninjaState == NinjaStateFalling && y > -200 * r) {
    y += _ninjaSpeed * dt;
    _ninjaSpeed = std::max(_ninjaSpeed - _fallAccelerationFalling * dt, -_maxFallSpeed);
  } else if (_ninjaState == NinjaStateStanding) {
    y = _ninjaBasePosition;
  }
  _ninjaNode->setPosition(_ninjaNode->position().x, y);
  setParallaxFollow(y);

  // The score report and splash happen while _splahed is false, at the first frame below -20r.
  if (!_splahed && y < -20 * r) {
    services::Analytics::instance().endTimedEvent("game_length_and_score", {{"Score", _score}});
    int best = 0;
    // Best of the profile's high-score entries; 0 when there is no local player or no entries.
    if (auto player = profile::GameManager::instance().localPlayer())
      for (const auto& item : player->highScores) best = std::max(best, item->score);
    // The run's own score enters the high-score list only when the menu opens; a new record must not wait
    // for the next run's splash to reach the leaderboard.
    best = std::max(best, _score);
    tracking_->reportScore(best, "zorpa_global");
    waterSplash();
  }
  // Below -40r the ninja counts as sunk; _gameTime becomes the 0.2 s stand-up delay that
  // sunkNinjaOnMenu counts down, and enterMainMenu sets GameStateMenu, so update's menu step runs
  // in this same frame.
  if (y < -40 * r) {
    _ninjaState = NinjaStateSunk;
    _gameTime = 0.2f;
    enterMainMenu();
  }
  updatePole(dt, false);
}

// Continues the sink under the menu for the 0.2 s set by runEnd, then stands the ninja so menu
// taps count again.
void NinjaGame::sunkNinjaOnMenu(float dt) {
  if (_ninjaState != NinjaStateSunk) return;
  _gameTime -= dt;
  if (_gameTime <= 0) {
    _ninjaState = NinjaStateStanding;
    return;
  }
  const float y = _ninjaNode->position().y;
  // The descent stops at -200r but the countdown goes on.
  if (y > -200 * _ipadRatio) {
    _ninjaNode->setPosition(_ninjaNode->position().x, y + _ninjaSpeed * dt);
    _ninjaSpeed = std::max(_ninjaSpeed - _fallAccelerationFalling * dt, -_maxFallSpeed);
  }
}

// One line per frame whose state differs from the previous frame's: the headless end-to-end test follows the
// game through these lines.
void NinjaGame::logStateChange() {
  // loggedState_ starts as GameStateInit while init ends in GameStateMenu, so the first frame logs
  // the menu.
  if (_state == loggedState_) return;
  loggedState_ = _state;
  os::logf("Game state: %s (score %d, frame %llu)", stateName(_state), _score,
           static_cast<unsigned long long>(engine::Director::instance().totalFrames()));
}

// update and runEnd count _pauseTimer down and unpause the animation when it reaches zero.
void NinjaGame::pauseFor(float seconds) {
  _pauseTimer = seconds;
  if (_ninjaAnimation) _ninjaAnimation->setPaused(true);
}

void NinjaGame::removeNodeFromParent(engine::Node& node) { node.removeFromParent(true); }

void NinjaGame::hideNode(engine::Node& node) { node.setVisible(false); }

void NinjaGame::resetNodeScale(engine::Node& node) { node.setScale(1.0f); }

// Each returned action calls back into this layer with the node that runs it.
std::shared_ptr<engine::CallFuncN> NinjaGame::callRemoveNodeFromParent() {
  return engine::CallFuncN::create([this](engine::Node& node) { removeNodeFromParent(node); });
}

std::shared_ptr<engine::CallFuncN> NinjaGame::callHideNode() {
  return engine::CallFuncN::create([this](engine::Node& node) { hideNode(node); });
}

std::shared_ptr<engine::CallFuncN> NinjaGame::callResetNodeScale() {
  return engine::CallFuncN::create([this](engine::Node& node) { resetNodeScale(node); });
}

// Null when the asset catalogue has no achievement of that identifier.
std::shared_ptr<data::Achievement> NinjaGame::catalogueAchievement(const std::string& identifier) const {
  const auto& catalogue = data::AssetManager::instance().achievements();
  auto found = catalogue.find(identifier);
  return found == catalogue.end() ? nullptr : found->second;
}

// An identifier missing from the catalogue counts as not achieved.
bool NinjaGame::isAchieved(const std::string& identifier) const {
  auto achievement = catalogueAchievement(identifier);
  return achievement && achievement->achieved;
}

}  // namespace game
