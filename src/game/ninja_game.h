#pragma once
// The one layer of the game scene: the title and score screens, the run, the pop-ups and the how-to-play
// screen. The class is large by nature; its operations live in small files by topic (the sections below name
// them). update() is the one ordered per-frame driver of the scene: every other topic's per-frame work runs as
// a step of it.
//
// Lengths, positions and speeds are phone points times the device ratio _ipadRatio; times are seconds. Every
// random draw goes through os::Random::instance(); game time comes only from the frame step.
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/achievement.h"
#include "data/achievement_tracker.h"
#include "data/direction.h"
#include "data/trap_sequence.h"
#include "data/trap_shooter.h"
#include "data/trap_sprite.h"
#include "data/trap_type.h"
#include "engine/actions_instant.h"
#include "engine/geometry.h"
#include "engine/layer_color.h"
#include "engine/menu.h"
#include "engine/render_texture.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/timer.h"
#include "engine/touch.h"
#include "game/labels_made_ahead.h"
#include "game/system_screen.h"
#include "game/text_button.h"
#include "game/tracking_reports.h"
#include "nodes/basic_layer.h"
#include "nodes/bordered_rectangle_sprite.h"
#include "nodes/double_stroked_label.h"
#include "nodes/parallax_node.h"
#include "nodes/shader_animation.h"
#include "nodes/skeleton_animation_node.h"
#include "nodes/stroked_label.h"
#include "services/game_center.h"
#include "services/mail_draft.h"

namespace data {
class Medal;
class Rank;
}  // namespace data

namespace game {

class CloudSprite;
struct DeflectSequenceTier;

enum GameState : int {
  GameStateInit = 1,      // the layer is being built
  GameStateMenu = 2,      // title or score screen
  GameStatePlaying = 3,   // a run
  GameStateLost = 4,      // the ninja falls into the pond
  GameStateTutorial = 5,  // the how-to-play screen
};

enum NinjaState : int {
  NinjaStateStanding = 1,  // on the pole top
  NinjaStateRising = 2,    // jump in progress
  NinjaStateDiving = 3,    // fast descent; only with _diveControl
  NinjaStateFloating = 4,  // slow descent while the finger is held
  NinjaStateFalling = 5,   // free fall, also into the pond after a lost run
  NinjaStateSunk = 6,      // under the water after a lost run
};

enum GameMusic : int {
  GameMusicMenu,  // title and score screens
  GameMusicRun,   // a run
};

class NinjaGame : public nodes::BasicLayer, public nodes::SkeletonAnimationDelegate {
 public:
  // A new scene holding one new layer.
  static std::shared_ptr<engine::Scene> scene();

  NinjaGame();
  // Builds the layer and enters the menu. The layer must already be owned by a shared_ptr.
  void init();

  void update(float dt) override;
  bool touchBegan(const engine::Touch& touch) override;
  void touchEnded(const engine::Touch& touch) override;
  void touchCancelled(const engine::Touch& touch) override;
  void animationDidComplete(nodes::SkeletonAnimationNode& node, int track, int loopCount) override;

  // The Game Center reports go here; the default drops them all.
  void setTracking(std::shared_ptr<TrackingReports> tracking) { tracking_ = std::move(tracking); }

  GameState state() const { return _state; }
  int score() const { return _score; }

 protected:
  // ---- The run: states, start, per-frame step, run end, node helpers (ninja_game.cpp) ----
  void startNewGame();
  void runEnd(float dt);
  void sunkNinjaOnMenu(float dt);
  void avoidTrapsCheck(float dt);
  void spaceNinjaCheck();
  void highAirBonusCheck();
  void logStateChange();
  // The hit stop: the run's frame step and the ninja's animation stand still for that long.
  void pauseFor(float seconds);
  // Ends of transient effects' action sequences.
  void removeNodeFromParent(engine::Node& node);
  void hideNode(engine::Node& node);
  void resetNodeScale(engine::Node& node);
  // The helpers above as the last step of an action sequence.
  std::shared_ptr<engine::CallFuncN> callRemoveNodeFromParent();
  std::shared_ptr<engine::CallFuncN> callHideNode();
  std::shared_ptr<engine::CallFuncN> callResetNodeScale();
  std::shared_ptr<data::Achievement> catalogueAchievement(const std::string& identifier) const;
  bool isAchieved(const std::string& identifier) const;

  GameState _state = GameStateInit;
  NinjaState _ninjaState = NinjaStateStanding;
  int _score = -1;       // -1 until the first run since start-up
  float _gameTime = 60;  // run time; also the stand-up delay after a loss and the how-to-play minimum time
  float _timeSinceSceneStart = 0;
  float _pauseTimer = 0;
  float _hitAnimationCounter = 0;  // time left of the ninja's deflect animation
  float _avoidTrapsTimer = 0;      // seconds played with score 0
  int _highAirCounter = 0;
  bool _highAirBonus = false;     // given in this flight
  float _highAirBonusHeight = 0;  // height that earns the next one
  bool _splahed = false;          // the pond splash of this lost run was made
  bool _firstStart = true;        // first tap since start-up
  bool _startGameFromTutorial = true;
  bool _testTutorial = false;
  GameState loggedState_ = GameStateInit;
  std::shared_ptr<TrackingReports> tracking_;
  // Every trap, collectible and effect particle in flight, in the order added.
  std::vector<std::shared_ptr<data::TrapSprite>> _traps;
  std::vector<std::shared_ptr<data::TrapShooter>> _trapShooters;
  std::shared_ptr<data::TrapShooter> _sequenceShooter;
  std::vector<std::shared_ptr<data::TrapSprite>> _deflectSequence;
  std::vector<std::shared_ptr<data::TrapSprite>> _combo;
  std::vector<std::shared_ptr<data::TrapSequence>> _possibleSequences;
  std::vector<std::shared_ptr<data::AchievementTracker>> _loverAchievementTrackers;
  std::vector<std::shared_ptr<CloudSprite>> _bushes;
  std::vector<std::shared_ptr<data::Achievement>> _achievementsGotOnThisRun;
  // Tuning, set once by init.
  float _jumpSpeed = 0, _diveSpeed = 0, _initialFallSpeed = 0, _maxJumpTime = 0, _jumpDeceleration = 0;
  float _fallAccelerationFloating = 0, _fallAccelerationRising = 0, _fallAccelerationFalling = 0;
  float _maxFallSpeed = 0, _miniFloatSpeed = 0, _superFloatSpeed = 0, _maxFloatTime = 0;
  float _trapDeflectionTime = 0, _comboDeflectionTime = 0;
  float _bambooBottomPosition = 0, _bambooTopPosition = 0, _bambooFallSpeed = 0, _bambooRiseSpeed = 0;
  float _bambooTimeUntilFall = 0, _bambooTimeUntilRise = 0, _bambooWaitTimeForRise = 0;
  float _overdriveMaxValue = 0, _overdriveReductionSpeed = 0, _redScrollOverdriveIncrease = 0;
  float _overdriveModeTime = 0, _collectibleMinInterval = 0, _parallaxFollowRatio = 0;
  bool _diveControl = false, _canTurnDiving = true, _limitedFloatTime = true, _bambooFalls = true;

  // ---- Ninja controls (ninja_controls.cpp), motion (ninja_motion.cpp), node, animations and tint
  //      (ninja_node.cpp) ----
  const std::optional<engine::Touch>& currentTouch() const { return _currentTouch; }
  void setCurrentTouch(std::optional<engine::Touch> touch) { _currentTouch = std::move(touch); }
  void menuTap(engine::Vec2 p);
  void closeTutorial();
  void jumpStarted();
  void jumpEnded();
  void diveStarted();
  void fallingStarted();
  // Faces the side: DirectionLeft faces left (art unscaled), anything else right (mirrored).
  void faceSide(data::Direction side);
  void updateNinja(float dt);
  void landOnPole(float& y);
  void updateOutOfJumpsTint(float dt);
  void resetNinjaTint();
  void setNinjaTint(float value);
  void drawNinja();
  // The ninja's next animation on track 0: set at once when `now`, else queued to follow the current one.
  void setOrQueueNinjaAnimation(const std::string& name, bool now);
  void showTutorialOkButton();
  void setParallaxFollow(float y);

  std::optional<engine::Touch> _currentTouch;  // the one touch the layer follows
  std::shared_ptr<engine::Node> _ninjaNode;    // at (W/2, pole top); its horizontal scale is his facing
  std::shared_ptr<nodes::ShaderAnimation> _ninjaAnimation;
  engine::Rect _hitBoxDeflect;  // relative to the ninja node, for a ninja facing left
  engine::Rect _hitBoxDeath;
  float _selectionTimer = 0;                              // time since the current jump started
  data::Direction _selectedSide = data::DirectionNone;    // side of the held touch
  data::Direction _ninjaDirection = data::DirectionNone;  // side the ninja faces
  int _jumpCounter = 0, _maxJumps = 0;                    // jumps used since the last landing; jumps allowed
  float _ninjaSpeed = 0;                                  // vertical, upwards positive
  float _maxFloatSpeed = 0, _floatTimer = 0;
  float _addition = 0;  // the shared per-frame tint step

  // ---- Bamboo pole (bamboo_pole.cpp) ----
  void updatePole(float dt, bool canFall);

  float _ninjaBasePosition = 0;  // height of the pole top, where the standing ninja is held
  float _bambooTimer = 0;        // standing time left before the pole sinks
  float _bambooRiseWaitTimer = 0;
  float _bambooIsHurt = 0;  // opacity of the red overlay
  std::shared_ptr<engine::Sprite> _bambooRed;

  // ---- Trap shooting (trap_shooting.cpp) and flight (trap_flight.cpp) ----
  void createInitialTraps();
  void shootTrap(data::TrapShooter& shooter);
  void updateTraps(float dt, bool shooters);
  void runShooters(float dt);
  void shootCollectible(data::TrapShooter& shooter);
  void moveTrap(data::TrapSprite& trap, float dt);
  bool trapLeftScreen(const data::TrapSprite& trap) const;
  void watchSequenceArea(const data::TrapSprite& trap);
  void spawnTrail(const data::TrapSprite& trap);

  float _collectibleTimer = 0;  // time until a collectible may replace a normal shot
  int _currentDifficulty = 1;
  bool _sequenceAreaClear = false;

  // ---- Trap hit tests, deflection, hits and collection (trap_hits.cpp) ----
  void hitTest(const std::shared_ptr<data::TrapSprite>& trap, float x0);
  void deflectionCountdown(data::TrapSprite& trap, float dt);
  void deflectTrap(const std::shared_ptr<data::TrapSprite>& trap);
  void hitByTrap(data::TrapSprite& trap);
  void collectItem(data::TrapSprite& trap);
  void deflectAnimationForTrap(const data::TrapSprite& trap);
  // A turning, fading sprite behind the traps: the hurt and collect effects.
  void fadingEffect(const std::string& frame, engine::Vec2 position, float scale);

  int _comboDirection = data::DirectionNone;  // sides faced by the deflections of the current sequence
  float _comboStartTimer = -101;              // life of a sequence begun while standing; -101: not running

  // ---- Score, difficulty and collectibles (score.cpp, collectibles.cpp) ----
  void setScore(int score, bool reset);
  void addScore(int points);
  void difficultyUpdated();
  void activateCollectible(const data::TrapType& type);
  void updateRiceBall(float dt);

  float _riceBallTimer = 0;
  float _greenFilterAddition = 0;

  // ---- Splash and smoke effects (effects.cpp) ----
  void waterSplash();
  void appearSmoke();
  void appearRedSmoke();
  std::shared_ptr<data::TrapSprite> smokePuff(const std::string& frame, engine::Vec2 position);

  std::shared_ptr<data::TrapType> _dropletType;

  // ---- Deflect sequences, combo streaks and cheers (deflect_sequences.cpp) ----
  void addToDeflectSequence(const std::shared_ptr<data::TrapSprite>& trap);
  void deflectSequenceFinished();
  void addToCombo(const std::shared_ptr<data::TrapSprite>& trap);
  void comboFinished();
  void getBonus(const std::string& text, int score);
  void showCheer(const std::string& text, float fontSize, engine::Color3B color, bool animation);
  void updateStandingSequence(float dt);
  void updateComboFlash(float dt);
  void updateComboWindow(float dt);
  // The counter sound and the rising "hits" counter of a sequence of n >= 3.
  void showHitCounter(int n);
  // The cheer, sound, aura and tint flash of a closed sequence.
  void celebrateSequence(const DeflectSequenceTier& tier);

  int _comboCounter = 0;  // combo streak: closed sequences of 3 or more in a row
  int _longestCombo = 0;  // longest closed sequence of the run
  bool _flashNinjaAfterCombo = false;
  float _comboTimer = 0;
  std::shared_ptr<nodes::SkeletonAnimationNode> _aura;  // the last sequence's aura, on the pole top

  // ---- Overdrive meter and overdrive mode (overdrive.cpp) ----
  // Outside the mode `value` is the new meter value, in the mode the share of the mode's time left; a full
  // meter starts the mode.
  void setOverdriveBarValue(float value);
  // The meter's drain; in the mode also its time, the bar's blink and its end.
  void updateOverdriveCounter(float dt);
  void enterOverdriveMode();
  // The mode's title with its five shaking copies, on the HUD.
  void showOverdriveTitle();
  // The flash of the mode's colour behind the pole.
  void flashOverdriveColor();
  // Starts the repeating red smoke; the one-shot timer set at the mode's start calls it.
  void setRedSmokeTimer();
  void invalidateRedSmokeTimer();
  // Advances the bar's blink phase; the blink colours' blend weight, from 0 (first colour) to 1 (second).
  float advanceBarBlink(float dt);
  void updateOverdriveBarBlink(float dt);
  // The mode's tint pulse, yellow filter and smoke, or outside it their end.
  void updateOverdriveEffects(float dt);

  float _overdriveCounter = 0;  // the meter; never below 0, not clamped above
  bool _overdriveModeOn = false;
  float _overdriveTimer = 0;          // the mode's time left
  int _overdriveAmount = 0;           // modes entered in this run
  float _overdriveBarBlinkTimer = 0;  // blink phase in radians, within [0, 2 pi)
  float _blinkBarAfterComboTimer = 0;
  std::shared_ptr<nodes::BorderedRectangleSprite> _overdriveBar;
  engine::Size _overdriveBarSize;
  std::shared_ptr<engine::Timer> _redSmokeTimer;  // the smoke's start or repeating timer, or none

  // ---- Scripted trap sequences (scripted_sequences.cpp) ----
  struct HeightBand {
    float bottom, top;
  };
  void updateSequences(float dt);
  // Draws the next wave among those the level and the run time allow; false when none is allowed.
  bool chooseNextSequence();
  // Fires the started wave's shots that are due, and ends it after the last.
  void runSequence(float dt);
  // Starts the chosen wave when the run time, the ninja's height and his jumps left allow it.
  void startSequenceIfReady();
  void fireSequenceTrap(const data::SequenceTrap& shot);
  void sequenceEnded();
  // The chosen wave's shooting area in layer heights: above the pole top, or above the ninja for a wave that
  // follows him.
  HeightBand sequenceShootingArea() const;

  std::shared_ptr<data::TrapSequence> _nextTrapSequence;  // chosen, waiting or running; kept across runs
  bool _sequenceOn = false;                               // the chosen wave has started
  bool _sequenceLaunched = false;                         // its shots are timed: any wait for a clear area is over
  float _sequenceTimer = 0;                               // time to the next shot
  size_t _currentSequenceTrap = 0;                        // index of the next shot
  bool _mirrorSequence = false;                           // the wave's sides are swapped
  float _sequenceWaitTimer = 0;                           // pause before a wave may start

  // ---- Run achievement counting (run_achievements.cpp) ----
  void initAchievementCounters();
  void resetRunAchievements();
  void queueUnlockedAchievements(std::initializer_list<std::string> identifiers);

  // ---- Title and score screens (menu_screens.cpp), button and panel factories (menu_factories.cpp) ----
  // The score screen's panels, found by these tags in _scoreScreenNode.
  static constexpr int kHighScorePanelTag = 120, kYourScorePanelTag = 121, kTipBarTag = 122;
  void initMainMenu();
  void enterMainMenu();
  // The title screen shows what the current profile says, whenever that profile arrived.
  void updateTitleScreen();
  // A panel of that size in points with its four corners curved.
  std::shared_ptr<engine::Sprite> scoreBGSpriteWidth(int width, int height);
  // A button whose images carry the text (font "Gomo", black outline) at textPosition, a point in fractions of
  // the image's size; a text that sticks out enlarges the button. The pressed image is darkened by `darken`.
  // Null when the image frame is missing.
  std::shared_ptr<TextButton> menuButtonFromImage(const std::string& image, float darken, const std::string& text,
                                                  float textSize, float outlineSize, engine::Vec2 textPosition,
                                                  std::function<void()> block);
  std::shared_ptr<engine::Sprite> addPanel(int tag, int height, float top);
  void addScoreScreenButtons(const engine::Node& yourScorePanel, const engine::Node& highScorePanel);

  std::shared_ptr<engine::Node> _menuNode;
  std::shared_ptr<engine::Node> _scoreScreenNode;  // the panels, titles, buttons and tip head
  std::shared_ptr<engine::Sprite> _tipSprite;
  std::shared_ptr<nodes::DoubleStrokedLabel> _tapToPlayLabel;
  std::shared_ptr<engine::Sprite> _topicNode;   // the title screen's logo
  std::shared_ptr<engine::Menu> _tutorialMenu;  // the how-to-play button, on the title screen only

  // ---- High scores, medals, ranks and tips (high_scores.cpp) ----
  // Settles the run on the score screen; true when the profile changed and is to be saved.
  bool drawHighScores();
  void getCurrentRank();
  void showNewTip();
  void addNewScoreMarker(engine::Node& panel, engine::Vec2 at, engine::Size size);
  std::shared_ptr<data::Medal> medalForScore(int score) const;
  void showMedal(engine::Node& panel, const data::Medal& medal);
  // The labels of the score screen a lost run opens, in the order drawHighScores() makes them.
  std::vector<LabelOrder> nextScoreScreenLabels() const;
  // A pond frame's share of the session's first score screen: its next label made ahead.
  void makeScoreScreenLabelsAhead();
  std::shared_ptr<engine::LabelTTF> makeScoreScreenLabel(const LabelOrder& order) const;
  // The label made ahead for the order, or a new one.
  template <class Label>
  std::shared_ptr<Label> scoreScreenLabel(const LabelOrder& order);

  LabelsMadeAhead _labelsMadeAhead;
  bool _scoreScreenShown = false;

  std::shared_ptr<data::Rank> _currentRank;  // the best combo's rank; nothing reads it

  // ---- Run HUD (hud.cpp) ----
  void initHUD();

  std::shared_ptr<engine::Node> _hudNode;
  std::shared_ptr<nodes::StrokedLabel> _scoreLabel;
  std::shared_ptr<engine::Sprite> _bonusLabel;
  std::shared_ptr<nodes::DoubleStrokedLabel> _cheerLabel;

  // ---- Achievement popup (achievement_popup.cpp) ----
  // The next queued achievement's popup, or with an empty queue the menu.
  void showNewAchievementFromStack();
  // Builds and shows the popup of the achievement, hiding the menu.
  void initAchievementNode(const data::Achievement& achievement);

  // The popup queue is _achievementsGotOnThisRun (with the run's lists above): served last in, first out.
  std::shared_ptr<engine::Sprite> _achievementNode;        // the popup shown now or last
  std::shared_ptr<engine::Sprite> _rotatingAchievementBg;  // the glow behind that popup's icon

  // ---- Sharing, Game Center and mail screens (system_screens.cpp, system_screen.h) ----
  void shareSocial();
  void openGameCenterAchievements();
  void openGameCenterLeaderboards();
  void composeFeedbackMail();
  // Close the Game Center screens (their Done buttons).
  void achievementViewControllerDidFinish();
  void leaderboardViewControllerDidFinish();
  // Logs the outcome of composing the feedback mail.
  void mailComposeController(services::MailComposeResult result);
  // The game layer drawn into a window-sized render texture; null when none can be made.
  std::shared_ptr<engine::RenderTexture> takeScreenshot();
  void showShareSheet(engine::RenderTexture& screenshot);
  // The sheet's Cancel and Done: the first frame after it steps the game by nothing.
  void closeShareSheet();
  // The Game Center screens over the store's data; null when Game Center is not available.
  std::shared_ptr<SystemScreen> achievementsScreen(const services::GameCenter& gameCenter);
  std::shared_ptr<SystemScreen> leaderboardScreen(const services::GameCenter& gameCenter);
  SystemScreen::PanelMaker systemScreenPanels();
  // One screen at a time lies over the running scene, as the director presents a view controller.
  void presentScreen(std::shared_ptr<SystemScreen> screen);
  void dismissScreen();

  std::shared_ptr<SystemScreen> presentedScreen_;

  // ---- How-to-play screen (tutorial.cpp) ----
  void showTutorial();
  void redrwaTurorialAnimation();

  std::shared_ptr<nodes::SkeletonAnimationNode> _tutorialAnimation;

  // ---- Scenery (scenery.cpp, cloud_sprite.h) ----
  void drawBackground();
  // Adds clouds until the sky holds _cloudCount: anywhere across it at the start, else entering from outside.
  void createClouds(bool initialPlacement);
  void updateClouds(float dt);
  void updateBushes(float dt);

  std::shared_ptr<nodes::ParallaxNode> _gameNode;
  std::shared_ptr<nodes::ParallaxLayer> _gameParallax;   // the action layer: pole, ninja, traps and effects
  std::shared_ptr<nodes::ParallaxLayer> _cloudParallax;  // its children are exactly the clouds
  int _cloudCount = 3;
  std::shared_ptr<nodes::ParallaxLayer> _greenLayer, _yellowLayer;
  std::shared_ptr<engine::LayerColor> _greenFilter;
  std::shared_ptr<engine::LayerColor> _yellowFilter;
  float _yellowFilterAddition = 0;

  // ---- Game colours and music (colors_and_music.cpp) ----
  void initGameColors();
  void playMusic(GameMusic music);
  // The music file: the first variation of its music effect; nothing without one.
  static std::optional<std::filesystem::path> musicFile(GameMusic music);

  engine::Color3B _bush1Color, _bush2Color;
  engine::Color3B _bonusNameColor, _bonusScoreColor;
  engine::Color4F _superBarFillColor, _superBarBorderColor;
  engine::Color4F _barBorderBlinkColor1, _barFillBlinkColor1, _barBorderBlinkColor2, _barFillBlinkColor2;
  engine::Color4F _overdriveColor;
};

}  // namespace game
