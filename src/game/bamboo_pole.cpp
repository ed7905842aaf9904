// The bamboo pole sinks into the pond while the ninja stands on it and recovers while he is in the air; its red
// glow shows how long he has stood. Standing still too long loses the run.
#include <algorithm>

#include "game/ninja_game.h"

namespace game {

namespace {
constexpr int kPoleTag = 103;
}

void NinjaGame::updatePole(float dt, bool canFall) {
  if (!_bambooFalls) return;
  auto pole = _gameParallax->getChildByTag(kPoleTag);

  // The red overlay is the newest child of the action layer every frame, so it draws over the pole.
  if (pole) {
    if (!_bambooRed) {
      _bambooRed = engine::Sprite::createWithSpriteFrameName("bambooRed");
      if (_bambooRed) _bambooRed->setAnchorPoint({0.5f, 0});
    }
    if (_bambooRed) {
      _bambooRed->setPosition(pole->position());
      _bambooRed->setOpacity(static_cast<uint8_t>(_bambooIsHurt));
      if (_bambooRed->parent() == _gameParallax.get()) _gameParallax->reorderChild(_bambooRed.get(), 0);
      else _gameParallax->addChild(_bambooRed);
    }
  }

  if (canFall && _ninjaState == NinjaStateStanding) {
    _bambooTimer -= dt;
    _bambooRiseWaitTimer = _bambooWaitTimeForRise;
    _bambooIsHurt = std::min(_bambooIsHurt + 80 * dt, 255.0f);
    if (_bambooTimer <= 0) {
      _ninjaBasePosition -= _bambooFallSpeed * dt;
      _bambooTimer = 0;
    } else if (_bambooTimer >= _bambooTimeUntilFall) {
      _bambooTimer = _bambooTimeUntilFall;
    }
    if (_ninjaBasePosition < _bambooBottomPosition) {
      _state = GameStateLost;
      _ninjaState = NinjaStateFalling;
      if (_ninjaAnimation) _ninjaAnimation->setAnimation(0, "fail2", false);
    }
  } else if (canFall) {
    _bambooRiseWaitTimer -= dt;
    if (_bambooRiseWaitTimer <= 0) {
      _bambooTimer += dt;
      const float fullTime = _bambooTimeUntilFall + _bambooTimeUntilRise;
      if (_bambooTimer >= fullTime && _ninjaBasePosition < _bambooTopPosition) {
        // The top never rises above its full height.
        _ninjaBasePosition = std::min(_ninjaBasePosition + _bambooRiseSpeed * dt, _bambooTopPosition);
        _bambooTimer = fullTime;
      }
      _bambooIsHurt = std::max(_bambooIsHurt - 80 * dt, 0.0f);
    }
  } else if (_ninjaBasePosition < _bambooTopPosition) {
    // On the menu and during a lost run the pole rises at the same speed on every device.
    _ninjaBasePosition = std::min(_ninjaBasePosition + 150 * dt, _bambooTopPosition);
  }

  if (pole) pole->setPosition(pole->position().x, _ninjaBasePosition - _bambooTopPosition);
}

}  // namespace game
