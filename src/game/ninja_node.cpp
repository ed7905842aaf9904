// The ninja's node and skeleton, the choice of his next animation, and his tint.
#include "engine/actions_composite.h"
#include "engine/actions_ease.h"
#include "engine/actions_interval.h"
#include "game/ninja_game.h"

namespace game {

// Places the ninja at the horizontal centre on the pole top, which becomes the base height that
// landing snaps back to. It attaches the skeleton only if it loads and sizes both hit boxes by the
// device ratio.
void NinjaGame::drawNinja() {
  const float r = _ipadRatio;
  _ninjaBasePosition = _bambooTopPosition;
  _ninjaNode = engine::Node::create();
  _ninjaNode->setPosition(_windowSize.width * 0.5f, _ninjaBasePosition);
  _gameParallax->addChild(_ninjaNode, 1);

  // Without a skeleton, each animation and tint method below returns early, so the game runs with
  // an empty ninja node.
  _ninjaAnimation = nodes::ShaderAnimation::skeletonWithFile("Animations/Ninja.json", 0.25f);
  if (_ninjaAnimation) {
    _ninjaAnimation->setAnimation(0, "idle3", true);
    // Completion callbacks from the skeleton arrive in animationDidComplete, which picks the next
    // loop from the ninja's state.
    _ninjaAnimation->setDelegate(std::static_pointer_cast<NinjaGame>(shared_from_this()));
    _ninjaNode->addChild(_ninjaAnimation);
  }

  _hitBoxDeath = engine::Rect(-20 * r, 5 * r, 35 * r, 80 * r);
  // The deflect box starts lower and is wider and taller than the death box, and both scale with
  // the device ratio.
  _hitBoxDeflect = engine::Rect(-40 * r, 0, 60 * r, 90 * r);
}

// When now is true, the loop replaces the current animation at once. Otherwise it is queued behind
// it, so a running hit animation is not cut off.
void NinjaGame::setOrQueueNinjaAnimation(const std::string& name, bool now) {
  if (!_ninjaAnimation) return;
  if (now) _ninjaAnimation->setAnimation(0, name, true);
  else _ninjaAnimation->addAnimation(0, name, true, 0);
}

void NinjaGame::animationDidComplete(nodes::SkeletonAnimationNode& node, int, int) {
  if (&node == _tutorialAnimation.get()) {
    // Every cycle starts a fresh animation; the first one also lets the screen close and shows the OK button.
    if (_menuNode) _menuNode->removeChild(&node);
    redrwaTurorialAnimation();
    if (_gameTime > 0) {
      _gameTime = 0.001f;
      showTutorialOkButton();
    }
    return;
  }
  if (&node == _ninjaAnimation.get()) {
    // After a loss the ninja's last animation is left as it stands.
    if (_state == GameStateLost) return;
    switch (_ninjaState) {
      case NinjaStateDiving:
      case NinjaStateFloating:
      case NinjaStateFalling:
        // The falling states loop fall2, which replaces at once only when no hit animation runs,
        // that is, when the counter is below zero.
        setOrQueueNinjaAnimation("fall2", _hitAnimationCounter < 0);
        break;
      case NinjaStateStanding:
        // A score of -1 keeps the idle3 loop that drawNinja starts with.
        if (_score == -1) _ninjaAnimation->setAnimation(0, "idle3", true);
        else setOrQueueNinjaAnimation("idle2", _hitAnimationCounter < 0);
        break;
      case NinjaStateRising:
        _ninjaAnimation->addAnimation(0, "jump2", true, 0);
        break;
      case NinjaStateSunk:
        break;
    }
    return;
  }
  // One-shot effects remove themselves when done.
  node.removeFromParent(true);
}

void NinjaGame::showTutorialOkButton() {
  if (!_menuNode) return;
  const float r = _ipadRatio;
  const float x = _windowSize.width * 0.5f;
  const float y = _windowSize.height * 0.45f;
  if (auto okButton = engine::Sprite::createWithSpriteFrameName("okbutton")) {
    // The label sits four ratio units above the button and shares its depth and tag; it pulses
    // between 0.75 and full scale, 2.2 s a cycle.
    okButton->setPosition(x, y - 160 * r);
    _menuNode->addChild(okButton, 1, 202);
  }
  if (auto ok = engine::Sprite::createWithSpriteFrameName("ok")) {
    ok->setPosition(x, y - 156 * r);
    _menuNode->addChild(ok, 1, 202);
    ok->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::EaseInOut::create(engine::ScaleTo::create(1.1f, 0.75f), 2),
                                  engine::EaseInOut::create(engine::ScaleTo::create(1.1f, 1.0f), 2)})));
  }
}

void NinjaGame::updateOutOfJumpsTint(float dt) {
  if (_overdriveModeOn || _jumpCounter < _maxJumps || !_ninjaAnimation) return;
  // The ninja pulses towards red between 0.7 and 1.0 while he has no jump left.
  if (_ninjaAnimation->value4z() > 1.0f) _addition = -2.2f * dt;
  else if (_ninjaAnimation->value4z() < 0.7f) _addition = 2.2f * dt;
  _ninjaAnimation->setValue4y(_ninjaAnimation->value4y() + _addition);
  _ninjaAnimation->setValue4z(_ninjaAnimation->value4z() + _addition);
}

void NinjaGame::resetNinjaTint() {
  // The tint is left alone while overdrive, the out-of-jumps pulse or a flash after a combo
  // controls it.
  if (!_overdriveModeOn && _jumpCounter < _maxJumps && !_flashNinjaAfterCombo) setNinjaTint(1.0f);
}

void NinjaGame::setNinjaTint(float value) {
  if (!_ninjaAnimation) return;
  _ninjaAnimation->setValue4x(value);
  _ninjaAnimation->setValue4y(value);
  _ninjaAnimation->setValue4z(value);
}

}  // namespace game
