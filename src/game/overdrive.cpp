// The overdrive meter and overdrive mode, in the small form the run needs now: the meter fills, drains and
// starts the mode, which frees the jumps for its time. The title, flash, blinking, tint pulse, yellow filter
// and red smoke are still to come.
#include <algorithm>

#include "audio/audio_manager.h"
#include "game/ninja_game.h"

// Now: stores the meter, sizes the bar and starts the mode at the maximum.
void NinjaGame::setOverdriveBarValue(float value) {
  value = std::max(value, 0.0f);
  float width;
  if (_overdriveModeOn) {
    width = value * _overdriveBarSize.width;
  } else {
    _overdriveCounter = value;
    width = value / _overdriveMaxValue * _overdriveBarSize.width;
  }
  if (_overdriveBar) {
    _overdriveBar->setVisible(width >= _ipadRatio);
    _overdriveBar->setRectSize({width, _overdriveBar->rectSize().height});
  }
  if (!_overdriveModeOn && value >= _overdriveMaxValue) enterOverdriveMode();
}

// Now: drains the meter; in the mode counts its time down and ends it.
void NinjaGame::updateOverdriveCounter(float dt) {
  if (_overdriveTimer <= 0) {
    setOverdriveBarValue(_overdriveCounter - _overdriveReductionSpeed * dt);
    return;
  }
  _overdriveTimer -= dt;
  _overdriveCounter = std::max(0.0f, _overdriveCounter - _overdriveReductionSpeed * dt);
  setOverdriveBarValue(_overdriveTimer / _overdriveModeTime);
  if (_overdriveTimer <= 0) {
    _overdriveModeOn = false;
    if (_overdriveBar) {
      _overdriveBar->setBorderColor(_superBarBorderColor);
      _overdriveBar->setFillColor(_superBarFillColor);
    }
  }
}

// Now: gives a jump back, empties the meter, starts the mode's time, plays its sound and stops the run briefly.
void NinjaGame::enterOverdriveMode() {
  if (_jumpCounter >= _maxJumps) _jumpCounter -= 1;
  _overdriveCounter = 0;
  _overdriveAmount += 1;
  _tracking->reportAchievementType(AchievementTypeOverdriveCount, _overdriveAmount);
  queueUnlockedAchievements({"zorpa_1_overdrive", "zorpa_2_overdrives", "zorpa_10_overdrives"});
  _overdriveTimer = _overdriveModeTime;
  _overdriveModeOn = true;
  AudioManager::instance().playAudioEffect("overdrive", "normal");
  pauseFor(0.6f);
}

// Now: no bar blink yet.
void NinjaGame::updateOverdriveBarBlink(float) {}

// Now: no tint pulse, filter or smoke yet.
void NinjaGame::updateOverdriveEffects(float) {}
