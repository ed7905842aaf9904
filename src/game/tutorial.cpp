// The how-to-play screen: an animated explanation of the controls in a frame on the menu. Its completions, OK
// button and closing tap are handled with the ninja's controls.
#include "game/ninja_game.h"

namespace game {

// Opened before the first run, the screen stays at least until the animation's first cycle ends (or 10 s pass);
// otherwise for at least 0.1 s.
void NinjaGame::showTutorial() {
  const float r = _ipadRatio;
  _state = GameStateTutorial;
  _gameTime = _firstStart ? 10.0f : 0.1f;
  if (auto frame = engine::Sprite::createWithSpriteFrameName("purkkaframe")) {
    frame->setPosition(_windowSize.width / 2 + 2 * r, 0.45f * _windowSize.height + 24 * r);
    _menuNode->addChild(frame, 0, 201);
  }
  if (_tapToPlayLabel) _tapToPlayLabel->setVisible(false);
  redrwaTurorialAnimation();
}

// A fresh animation from its beginning, looping at 1.5 times its authored speed; its completed cycles reach the
// layer's animation handler.
void NinjaGame::redrwaTurorialAnimation() {
  _tutorialAnimation = nodes::SkeletonAnimationNode::skeletonWithFile("Animations/HowToPlay.json", 0.25f);
  if (!_tutorialAnimation) return;
  _tutorialAnimation->setAnimation(0, "animation", true);
  _tutorialAnimation->setDelegate(std::static_pointer_cast<NinjaGame>(shared_from_this()));
  _tutorialAnimation->setTimeScale(1.5f);
  _tutorialAnimation->setPosition(_windowSize.width / 2, 0.45f * _windowSize.height);
  _menuNode->addChild(_tutorialAnimation);
}

}  // namespace game
