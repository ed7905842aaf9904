// The ninja's vertical motion: jump, float, dive and fall, the landing on the pole top, and the scenery
// following him up. He never moves sideways; he stays at the screen centre and only turns.
#include <algorithm>
#include <cstdio>

#include "audio/audio_manager.h"
#include "game/ninja_game.h"

namespace game {

void NinjaGame::jumpStarted() {
  if (_jumpCounter >= _maxJumps) {
    diveStarted();
    return;
  }
  char effect[16];
  std::snprintf(effect, sizeof effect, "jump%d", std::min(_jumpCounter + 1, 5));
  audio::AudioManager::instance().playAudioEffect(effect, "normal");
  // Jumps in overdrive mode are free.
  if (!_overdriveModeOn) _jumpCounter += 1;

  _selectionTimer = 0;
  _ninjaSpeed = _jumpSpeed;
  _ninjaState = NinjaStateRising;
  faceSide(_selectedSide);

  // A deflect animation with more than 0.266 s left finishes first; its completion continues with "jump2".
  if (!_ninjaAnimation) return;
  if (_hitAnimationCounter <= 0) {
    _ninjaAnimation->setAnimation(0, "jumpstart", false);
    _ninjaAnimation->addAnimation(0, "jump2", true, 0);
  } else if (_hitAnimationCounter <= 0.266f) {
    _ninjaAnimation->setAnimation(0, "jump2", true);
  }
}

void NinjaGame::jumpEnded() {
  // A short tap keeps half the jump speed, a hold of the whole rising time all of it.
  if (_ninjaSpeed > 0) {
    const float k = _selectionTimer / _maxJumpTime;
    _ninjaSpeed *= k < 1 ? 0.5f + 0.5f * k : 1.0f;
  }
  if (_jumpCounter < _maxJumps) _ninjaState = NinjaStateFalling;
  else if (_diveControl) _ninjaState = NinjaStateFloating;
}

void NinjaGame::diveStarted() {
  if (_diveControl) {
    _ninjaSpeed = _diveSpeed;
    _ninjaState = NinjaStateDiving;
  } else {
    if (!_limitedFloatTime || _floatTimer > 0) {
      _maxFloatSpeed = _superFloatSpeed;
      _ninjaSpeed = std::max(_ninjaSpeed, -_maxFloatSpeed);
    }
    _ninjaState = NinjaStateFloating;
  }
  if (_canTurnDiving) faceSide(_selectedSide);
}

void NinjaGame::fallingStarted() {
  _ninjaState = _jumpCounter >= _maxJumps && _diveControl ? NinjaStateFloating : NinjaStateFalling;
  setOrQueueNinjaAnimation("fall2", _hitAnimationCounter < 0);
}

void NinjaGame::faceSide(data::Direction side) {
  _ninjaDirection = side == data::DirectionLeft ? data::DirectionLeft : data::DirectionRight;
  _ninjaNode->setScaleX(side == data::DirectionLeft ? 1.0f : -1.0f);
}

void NinjaGame::updateNinja(float dt) {
  float y = _ninjaNode->position().y;
  // The position moves with the speed of the previous frame; the speed changes afterwards.
  if (_ninjaState == NinjaStateStanding) {
    y = _ninjaBasePosition;
    updateStandingSequence(dt);
  } else {
    y += _ninjaSpeed * dt;
  }

  switch (_ninjaState) {
    case NinjaStateRising:
      _ninjaSpeed -= _jumpDeceleration * dt;
      _selectionTimer += dt;
      if (_selectionTimer > _maxJumpTime) {
        if (!_diveControl && _selectedSide != data::DirectionNone) {
          _maxFloatSpeed = _jumpCounter >= _maxJumps ? _superFloatSpeed : _miniFloatSpeed;
          _ninjaState = NinjaStateFloating;
        } else {
          fallingStarted();
        }
      }
      break;
    case NinjaStateDiving:
      _ninjaSpeed -= _fallAccelerationFalling * dt;
      break;
    case NinjaStateFloating:
      _ninjaSpeed = std::max(_ninjaSpeed - _fallAccelerationFloating * dt, -_maxFloatSpeed);
      if (_limitedFloatTime && _jumpCounter >= _maxJumps) {
        _floatTimer -= dt;
        if (_floatTimer <= 0) fallingStarted();
      }
      break;
    case NinjaStateFalling:
      _ninjaSpeed -= (_ninjaSpeed > 0 ? _fallAccelerationRising : _fallAccelerationFalling) * dt;
      _ninjaSpeed = std::max(_ninjaSpeed, -_maxFallSpeed);
      break;
    default:
      break;
  }

  if (_ninjaState != NinjaStateStanding) {
    if (y < _ninjaBasePosition) landOnPole(y);
    else setParallaxFollow(y);
  }
  _ninjaNode->setPosition(_ninjaNode->position().x, y);
}

void NinjaGame::landOnPole(float& y) {
  _ninjaSpeed = 0;
  _jumpCounter = 0;
  y = _ninjaBasePosition;
  _ninjaState = NinjaStateStanding;
  _floatTimer = _maxFloatTime;
  _highAirBonus = false;
  audio::AudioManager::instance().playAudioEffect("landOnBamboo", "normal");
  setOrQueueNinjaAnimation("idle2", _hitAnimationCounter < 0.3666f);
  deflectSequenceFinished();
  if (_gameNode) _gameNode->setParallaxY(0);
}

// The scenery scrolls down by a share of the ninja's height above the pole top.
void NinjaGame::setParallaxFollow(float y) {
  if (!_gameNode) return;
  _gameNode->setParallaxY(y < _ninjaBasePosition ? 0 : std::max(0.0f, (y - _ninjaBasePosition) * _parallaxFollowRatio));
}

}  // namespace game
