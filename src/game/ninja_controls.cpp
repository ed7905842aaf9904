// The player's hand on the ninja: which touch is followed, which half of the screen it touched, and what a tap
// does in each game state.
#include "device/gui_manager.h"
#include "game/ninja_game.h"
#include "os/log.h"
#include "profile/game_manager.h"

namespace game {

bool NinjaGame::touchBegan(const engine::Touch& touch) {
  device::GuiManager& gui = device::GuiManager::instance();
  // During a run a new finger always takes over; elsewhere only after the touches were reset.
  if (_currentTouch && _state != GameStatePlaying && !gui.touchesReset()) return false;
  if (_achievementNode && _achievementNode->isVisible()) return false;

  gui.setTouchesReset(false);
  setCurrentTouch(touch);
  const engine::Vec2 p = touch.location;
  if (_state == GameStatePlaying) {
    _selectedSide = p.x > _windowSize.width * 0.5f ? data::DirectionRight : data::DirectionLeft;
    jumpStarted();
  }
  return true;
}

void NinjaGame::touchCancelled(const engine::Touch& touch) {
  if (!_currentTouch || _currentTouch->id != touch.id) return;
  setCurrentTouch(std::nullopt);
  os::logf("Touch cancelled!");
}

void NinjaGame::touchEnded(const engine::Touch& touch) {
  if (!_currentTouch || _currentTouch->id != touch.id) return;
  setCurrentTouch(std::nullopt);
  const engine::Vec2 p = touch.location;

  if (_state == GameStateMenu && _ninjaState == NinjaStateStanding) {
    menuTap(p);
    return;
  }
  if (_state == GameStateTutorial) {
    if (_gameTime > 0) return;
    closeTutorial();
    if (_startGameFromTutorial) {
      // The same tap starts the first run: its end is handled once more, now on the menu.
      setCurrentTouch(touch);
      touchEnded(touch);
    }
  }

  _selectedSide = data::DirectionNone;
  if (_diveControl) {
    if (_ninjaState == NinjaStateDiving) fallingStarted();
    else if (_ninjaState == NinjaStateRising) jumpEnded();
  } else {
    if (_ninjaState == NinjaStateFloating) fallingStarted();
    else if (_ninjaState == NinjaStateRising) jumpEnded();
  }
}

void NinjaGame::menuTap(engine::Vec2 p) {
  const bool onTipBar = _tipSprite && _tipSprite->worldBoundingBox().containsPoint(p);
  if (onTipBar && _scoreScreenNode && _scoreScreenNode->isVisible()) {
    showNewTip();
    return;
  }
  auto player = profile::GameManager::instance().localPlayer();
  if (player && player->runBefore && !_testTutorial) {
    faceSide(p.x > _windowSize.width * 0.5f ? data::DirectionRight : data::DirectionLeft);
    // Smoke hides the ninja's jump back onto the pole; the first run after start-up has him there already.
    if (_firstStart) _firstStart = false;
    else appearSmoke();
    startNewGame();
    return;
  }
  if (player) player->runBefore = true;
  _testTutorial = false;
  showTutorial();
}

void NinjaGame::closeTutorial() {
  if (_menuNode) {
    if (_tutorialAnimation) _menuNode->removeChild(_tutorialAnimation.get());
    // The how-to-play button stays live while the screen is open, so a second press may have added a second
    // frame: every frame goes, like every OK sprite.
    for (const int tag : {201, 202})
      while (auto node = _menuNode->getChildByTag(tag)) _menuNode->removeChild(node.get());
  }
  // Opening the screen hid the tap-to-play text; the menu needs it back.
  if (_tapToPlayLabel) _tapToPlayLabel->setVisible(true);
  _state = GameStateMenu;
}

}  // namespace game
