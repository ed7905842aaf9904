#pragma once
// The game layer on a headless GLES2 context of one simulated device (named for each run of a test program by the
// environment's ZORPA_TEST_DEVICE), with the real bundle loaded as the loading scene loads it: shaders,
// achievements, sound effects, game data, the seven atlases and a new profile. The layer runs in the director's
// scene, so actions, skeletons and menus work, and frames can be drawn and saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/gl_renderer.h"
#include "engine/image.h"
#include "game/cloud_sprite.h"
#include "game/ninja_game.h"

// The layer with its presentation state open to the tests.
class PresentedGame : public game::NinjaGame {
 public:
  using game::NinjaGame::_achievementNode;
  using game::NinjaGame::_achievementsGotOnThisRun;
  using game::NinjaGame::_barBorderBlinkColor1;
  using game::NinjaGame::_barBorderBlinkColor2;
  using game::NinjaGame::_barFillBlinkColor1;
  using game::NinjaGame::_barFillBlinkColor2;
  using game::NinjaGame::_bonusLabel;
  using game::NinjaGame::_bonusNameColor;
  using game::NinjaGame::_bonusScoreColor;
  using game::NinjaGame::_bush1Color;
  using game::NinjaGame::_bush2Color;
  using game::NinjaGame::_bushes;
  using game::NinjaGame::_cheerLabel;
  using game::NinjaGame::_cloudCount;
  using game::NinjaGame::_cloudParallax;
  using game::NinjaGame::_currentRank;
  using game::NinjaGame::_gameNode;
  using game::NinjaGame::_gameParallax;
  using game::NinjaGame::_gameTime;
  using game::NinjaGame::_greenFilter;
  using game::NinjaGame::_greenLayer;
  using game::NinjaGame::_hudNode;
  using game::NinjaGame::_labelsMadeAhead;
  using game::NinjaGame::_longestCombo;
  using game::NinjaGame::_menuNode;
  using game::NinjaGame::_ninjaNode;
  using game::NinjaGame::_ninjaState;
  using game::NinjaGame::_overdriveBar;
  using game::NinjaGame::_overdriveBarSize;
  using game::NinjaGame::_overdriveColor;
  using game::NinjaGame::_overdriveTimer;
  using game::NinjaGame::_rotatingAchievementBg;
  using game::NinjaGame::_score;
  using game::NinjaGame::_scoreLabel;
  using game::NinjaGame::_scoreScreenNode;
  using game::NinjaGame::_state;
  using game::NinjaGame::_superBarBorderColor;
  using game::NinjaGame::_superBarFillColor;
  using game::NinjaGame::_tapToPlayLabel;
  using game::NinjaGame::_tipSprite;
  using game::NinjaGame::_topicNode;
  using game::NinjaGame::_traps;
  using game::NinjaGame::_trapShooters;
  using game::NinjaGame::_tutorialAnimation;
  using game::NinjaGame::_tutorialMenu;
  using game::NinjaGame::_yellowFilter;
  using game::NinjaGame::_yellowLayer;
  using game::NinjaGame::addToDeflectSequence;
  using game::NinjaGame::createClouds;
  using game::NinjaGame::deflectSequenceFinished;
  using game::NinjaGame::dismissScreen;
  using game::NinjaGame::drawHighScores;
  using game::NinjaGame::enterMainMenu;
  using game::NinjaGame::enterOverdriveMode;
  using game::NinjaGame::getBonus;
  using game::NinjaGame::getCurrentRank;
  using game::NinjaGame::menuButtonFromImage;
  using game::NinjaGame::musicFile;
  using game::NinjaGame::playMusic;
  using game::NinjaGame::scoreBGSpriteWidth;
  using game::NinjaGame::showNewAchievementFromStack;
  using game::NinjaGame::showNewTip;
  using game::NinjaGame::startNewGame;
  using game::NinjaGame::updateBushes;
  using game::NinjaGame::updateClouds;

  float ratio() const { return _ipadRatio; }
  engine::Size windowSize() const { return _windowSize; }
};

// The most draw calls a score screen takes with every label's image on the label atlas: its batches, and the
// scenery's big frames drawn in pieces around their opaque boxes. Labels with textures of their own would add
// one call or more each.
inline constexpr uint64_t kScoreScreenMostDrawCalls = 25;

class PresentationTest : public ::testing::Test {
 protected:
  // Opens the device and loads the bundle once per process.
  static void SetUpTestSuite();
  // A new layer on stage in a new scene, after one frame; a fresh profile and seed for every test.
  void SetUp() override;
  void TearDown() override;

  // Runs frames of dt seconds through the director, drawing each into the device framebuffer.
  void runFrames(int count, float dt = 1.0f / 60);
  // A run of 300 with a best combo of 14 ends, over five stored high scores and a best combo of 12.
  void endRunOverFiveHighScores();
  // The score screen after that run, settled.
  void showScoreScreen();
  // Saves the last drawn frame as a PNG beside the test executable, named with the device, and reads it back.
  engine::Image saveFrame(const std::string& name);

  std::shared_ptr<PresentedGame> game;
  float r = 1, w = 0, h = 0;

 private:
  engine::GLRenderer renderer_;
};

// The pixels of a node drawn alone, at the origin, upright and unscaled, into a render texture of its content size
// rounded up (rows top to bottom). Its opacity stays.
engine::Image pixelsOf(engine::Node& node);
engine::Color4B pixelAt(const engine::Image& image, int x, int yFromTop);

// The first child of the node that is of class T, in drawing order, or null.
template <class T>
std::shared_ptr<T> firstChildOf(const engine::Node& node) {
  for (const auto& child : node.children())
    if (auto found = std::dynamic_pointer_cast<T>(child)) return found;
  return nullptr;
}

template <class T>
std::vector<std::shared_ptr<T>> childrenOf(const engine::Node& node) {
  std::vector<std::shared_ptr<T>> found;
  for (const auto& child : node.children())
    if (auto typed = std::dynamic_pointer_cast<T>(child)) found.push_back(typed);
  return found;
}
