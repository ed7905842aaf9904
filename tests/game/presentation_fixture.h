#pragma once
// The game layer on a headless GLES2 context of one simulated device (chosen per test executable by
// ZORPA_TEST_DEVICE), with the real bundle loaded as the loading scene loads it: shaders, achievements, sound
// effects, game data, the seven atlases and a new profile. The layer runs in the director's scene, so actions,
// skeletons and menus work, and frames can be drawn and saved.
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
class PresentedGame : public NinjaGame {
 public:
  using NinjaGame::_achievementNode;
  using NinjaGame::_bonusLabel;
  using NinjaGame::_bonusNameColor;
  using NinjaGame::_bonusScoreColor;
  using NinjaGame::_barBorderBlinkColor1;
  using NinjaGame::_barBorderBlinkColor2;
  using NinjaGame::_barFillBlinkColor1;
  using NinjaGame::_barFillBlinkColor2;
  using NinjaGame::_bush1Color;
  using NinjaGame::_bush2Color;
  using NinjaGame::_bushes;
  using NinjaGame::_cheerLabel;
  using NinjaGame::_cloudCount;
  using NinjaGame::_cloudParallax;
  using NinjaGame::_currentRank;
  using NinjaGame::_gameNode;
  using NinjaGame::_gameParallax;
  using NinjaGame::_gameTime;
  using NinjaGame::_greenFilter;
  using NinjaGame::_greenLayer;
  using NinjaGame::_hudNode;
  using NinjaGame::_longestCombo;
  using NinjaGame::_achievementsGotOnThisRun;
  using NinjaGame::_menuNode;
  using NinjaGame::_ninjaNode;
  using NinjaGame::_overdriveBar;
  using NinjaGame::_overdriveBarSize;
  using NinjaGame::_overdriveColor;
  using NinjaGame::_rotatingAchievementBg;
  using NinjaGame::_score;
  using NinjaGame::_scoreLabel;
  using NinjaGame::_scoreScreenNode;
  using NinjaGame::_state;
  using NinjaGame::_superBarBorderColor;
  using NinjaGame::_superBarFillColor;
  using NinjaGame::_tapToPlayLabel;
  using NinjaGame::_tipSprite;
  using NinjaGame::_topicNode;
  using NinjaGame::_traps;
  using NinjaGame::_overdriveTimer;
  using NinjaGame::_trapShooters;
  using NinjaGame::_tutorialAnimation;
  using NinjaGame::_tutorialMenu;
  using NinjaGame::_yellowFilter;
  using NinjaGame::_yellowLayer;
  using NinjaGame::addToDeflectSequence;
  using NinjaGame::createClouds;
  using NinjaGame::deflectSequenceFinished;
  using NinjaGame::dismissScreen;
  using NinjaGame::drawHighScores;
  using NinjaGame::enterOverdriveMode;
  using NinjaGame::enterMainMenu;
  using NinjaGame::getBonus;
  using NinjaGame::getCurrentRank;
  using NinjaGame::menuButtonFromImage;
  using NinjaGame::musicFile;
  using NinjaGame::playMusic;
  using NinjaGame::scoreBGSpriteWidth;
  using NinjaGame::showNewAchievementFromStack;
  using NinjaGame::showNewTip;
  using NinjaGame::startNewGame;
  using NinjaGame::updateBushes;
  using NinjaGame::updateClouds;

  float ratio() const { return _ipadRatio; }
  engine::Size windowSize() const { return _windowSize; }
};

class PresentationTest : public ::testing::Test {
 protected:
  // Opens the device and loads the bundle once per process.
  static void SetUpTestSuite();
  // A new layer on stage in a new scene, after one frame; a fresh profile and seed for every test.
  void SetUp() override;
  void TearDown() override;

  // Runs frames of dt seconds through the director, drawing each into the device framebuffer.
  void runFrames(int count, float dt = 1.0f / 60);
  // The score screen after a run of 300 with a best combo of 14, over five stored high scores, settled.
  void showScoreScreen();
  // Saves the last drawn frame as a PNG beside the test executable, named with the device, and reads it back.
  engine::Image saveFrame(const std::string& name);

  std::shared_ptr<PresentedGame> game;
  float r = 1, w = 0, h = 0;

 private:
  engine::GLRenderer renderer_;
};

// The pixels of a node drawn alone into a render texture of its content size (rows top to bottom).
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
