// The overdrive meter and overdrive mode. Closed deflect sequences and red scrolls fill the meter, which drains
// slowly; a full meter starts twelve seconds in which jumps are free. The mode opens with a title, a flash and a
// short hit stop; while it lasts the bar shows the time left and blinks, the ninja's tint and a yellow screen
// filter pulse, and red smoke rises behind him.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "audio/audio_manager.h"
#include "engine/actions_composite.h"
#include "engine/actions_ease.h"
#include "engine/actions_interval.h"
#include "game/ninja_game.h"
#include "game/random_draw.h"
#include "nodes/rectangle_sprite.h"

namespace game {

namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

float U() { return static_cast<float>(randomUniform()); }

// a + f (b - a) per red, green and blue; always opaque.
engine::Color4F blend(engine::Color4F a, engine::Color4F b, float f) {
  return {a.r + f * (b.r - a.r), a.g + f * (b.g - a.g), a.b + f * (b.b - a.b), 1.0f};
}

}  // namespace

void NinjaGame::setOverdriveBarValue(float value) {
  value = std::max(value, 0.0f);
  float width;
  if (_overdriveModeOn) {
    width = value * _overdriveBarSize.width;
  } else {
    _overdriveCounter = value;
    width = value / _overdriveMaxValue * _overdriveBarSize.width;
  }
  // An almost empty meter shows no sliver.
  if (_overdriveBar) {
    _overdriveBar->setVisible(width >= _ipadRatio);
    _overdriveBar->setRectSize({width, _overdriveBar->rectSize().height});
  }
  if (!_overdriveModeOn && value >= _overdriveMaxValue) enterOverdriveMode();
}

void NinjaGame::updateOverdriveCounter(float dt) {
  if (_overdriveTimer <= 0) {
    setOverdriveBarValue(_overdriveCounter - _overdriveReductionSpeed * dt);
    return;
  }
  // The meter keeps draining in the mode; what it holds at the end shows from the next frame on.
  _overdriveTimer -= dt;
  _overdriveCounter = std::max(0.0f, _overdriveCounter - _overdriveReductionSpeed * dt);
  const float f = advanceBarBlink(dt);
  if (_overdriveBar) {
    _overdriveBar->setBorderColor(blend(_barBorderBlinkColor1, _barBorderBlinkColor2, f));
    _overdriveBar->setFillColor(blend(_barFillBlinkColor1, _barFillBlinkColor2, f));
  }
  setOverdriveBarValue(_overdriveTimer / _overdriveModeTime);
  if (_overdriveTimer <= 0) {
    _overdriveModeOn = false;
    if (_overdriveBar) {
      _overdriveBar->setBorderColor(_superBarBorderColor);
      _overdriveBar->setFillColor(_superBarFillColor);
    }
  }
}

void NinjaGame::enterOverdriveMode() {
  // A ninja out of jumps gets one back, so he can use the mode at once.
  if (_jumpCounter >= _maxJumps) _jumpCounter -= 1;
  _overdriveCounter = 0;
  _overdriveAmount += 1;
  tracking_->reportAchievementType(data::AchievementTypeOverdriveCount, _overdriveAmount);
  queueUnlockedAchievements({"zorpa_1_overdrive", "zorpa_2_overdrives", "zorpa_10_overdrives"});
  _overdriveTimer = _overdriveModeTime;
  _overdriveModeOn = true;

  showOverdriveTitle();
  audio::AudioManager::instance().playAudioEffect("overdrive", "normal");
  flashOverdriveColor();
  pauseFor(0.6f);

  // The smoke starts once the hit stop is over.
  invalidateRedSmokeTimer();
  _redSmokeTimer = schedule([this](engine::Timer&) { setRedSmokeTimer(); }, 0.6, 1, 0.6);
}

void NinjaGame::showOverdriveTitle() {
  if (!_hudNode) return;
  const float r = _ipadRatio;
  const engine::Vec2 position{_windowSize.width / 2, 160 * r};

  if (auto title = engine::Sprite::createWithSpriteFrameName("overdrive")) {
    title->setPosition(position);
    _hudNode->addChild(title);
    title->runAction(engine::Sequence::create({engine::DelayTime::create(0.3f),
                                               engine::EaseOut::create(engine::FadeTo::create(0.3f, 0), 2),
                                               callRemoveNodeFromParent()}));
  }

  // Five copies jolt about over the title as they fade.
  for (int i = 0; i < 5; ++i) {
    auto copy = engine::Sprite::createWithSpriteFrameName("overdrive");
    if (!copy) return;
    copy->setPosition(position);
    _hudNode->addChild(copy);
    copy->runAction(engine::Sequence::create({engine::DelayTime::create(0.2f),
                                              engine::EaseOut::create(engine::FadeTo::create(0.3f, 0), 2),
                                              callRemoveNodeFromParent()}));
    const float wait = 0.05f + 0.06f * U();
    std::vector<std::shared_ptr<engine::FiniteTimeAction>> jolts;
    for (int jolt = 0; jolt < 4; ++jolt) {
      // Only the spread grows with the device ratio: on a tablet the jolts lean up and to the right.
      const float dx = 10 * r * U() - 5, dy = 10 * r * U() - 5;
      jolts.push_back(engine::MoveBy::create(0, {dx, dy}));
      jolts.push_back(engine::RotateBy::create(0, 10 * U() - 5));
      jolts.push_back(engine::DelayTime::create(wait));
    }
    copy->runAction(engine::Sequence::create(std::move(jolts)));
  }
}

void NinjaGame::flashOverdriveColor() {
  if (!_gameParallax) return;
  auto flash =
      std::make_shared<nodes::RectangleSprite>(engine::Size{_windowSize.width, 10000 * _ipadRatio}, _overdriveColor);
  flash->setOpacity(95);
  _gameParallax->addChild(flash, -10);
  flash->runAction(engine::Sequence::create({engine::FadeTo::create(0.4f, 0),
                                             engine::EaseOut::create(engine::FadeTo::create(0.3f, 0), 2),
                                             callRemoveNodeFromParent()}));
}

void NinjaGame::setRedSmokeTimer() {
  invalidateRedSmokeTimer();
  _redSmokeTimer = schedule([this](engine::Timer&) { appearRedSmoke(); }, static_cast<double>(0.02f));
}

void NinjaGame::invalidateRedSmokeTimer() {
  if (_redSmokeTimer) _redSmokeTimer->invalidate();
  _redSmokeTimer = nullptr;
}

float NinjaGame::advanceBarBlink(float dt) {
  // One blink every two thirds of a second.
  _overdriveBarBlinkTimer += 3 * std::numbers::pi_v<float> * dt;
  if (_overdriveBarBlinkTimer >= kTwoPi) _overdriveBarBlinkTimer -= kTwoPi;
  return (std::cos(_overdriveBarBlinkTimer) + 1) / 2;
}

void NinjaGame::updateOverdriveBarBlink(float dt) {
  if (!_overdriveBar) return;
  // After a closed sequence only the fill blinks; in the mode the meter step later in the frame blinks both.
  if (_blinkBarAfterComboTimer > 0) {
    _blinkBarAfterComboTimer -= dt;
    _overdriveBar->setFillColor(blend(_barFillBlinkColor1, _barFillBlinkColor2, advanceBarBlink(dt)));
  } else {
    _overdriveBar->setFillColor(_superBarFillColor);
  }
}

void NinjaGame::updateOverdriveEffects(float dt) {
  if (_overdriveModeOn) {
    // The ninja's tint bounces between about 0.5 and 2.0.
    if (_ninjaAnimation) {
      if (_ninjaAnimation->value4x() > 2.0f) _addition = -5 * dt;
      else if (_ninjaAnimation->value4x() < 0.5f) _addition = 5 * dt;
      _ninjaAnimation->setValue4x(_ninjaAnimation->value4x() + _addition);
      _ninjaAnimation->setValue4y(_ninjaAnimation->value4y() + _addition);
      _ninjaAnimation->setValue4z(_ninjaAnimation->value4z() + _addition);
    }
    // The yellow filter pulses between 70 and 130, one step a frame.
    if (_yellowFilter) {
      _yellowFilter->setVisible(true);
      const float opacity = _yellowFilter->opacity();
      if (opacity > 130) _yellowFilterAddition = -1;
      if (opacity < 70) _yellowFilterAddition = 1;
      _yellowFilter->setOpacity(static_cast<uint8_t>(opacity + _yellowFilterAddition));
    }
    return;
  }
  if (_yellowFilter) {
    if (_yellowFilter->opacity() < 5) _yellowFilter->setVisible(false);
    else _yellowFilter->setOpacity(_yellowFilter->opacity() - 1);
  }
  invalidateRedSmokeTimer();
}

}  // namespace game
