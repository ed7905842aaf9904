// Deflect sequences, combo streaks and cheers, in the small form the run needs now: the sequence, its meter
// gain and the streak count are kept; the hit counter, cheers, aura, tint flash, bonus banner and reports are
// still to come.
#include <algorithm>

#include "game/ninja_game.h"

// Now: appends the trap.
void NinjaGame::addToDeflectSequence(const std::shared_ptr<TrapSprite>& trap) { _deflectSequence.push_back(trap); }

// Now: the meter gain, the streak, the longest sequence and the reset; no cheer, aura or reports.
void NinjaGame::deflectSequenceFinished() {
  const int n = static_cast<int>(_deflectSequence.size());
  if (n >= 3) {
    const float gain = 3.0f * (n - 2) + (n >= 20 ? 6.0f * (n - 20) : 0);
    if (_overdriveModeOn) _overdriveCounter += gain;
    else setOverdriveBarValue(_overdriveCounter + gain);
  }
  _comboCounter = n < 3 ? 0 : _comboCounter + 1;
  _longestCombo = std::max(_longestCombo, n);
  _comboDirection = DirectionNone;
  _comboStartTimer = -101;
  _deflectSequence.clear();
}

// Now: appends the trap and restarts the combo window.
void NinjaGame::addToCombo(const std::shared_ptr<TrapSprite>& trap) {
  _combo.push_back(trap);
  _comboTimer = _comboDeflectionTime;
}

// Now: empties the combo window.
void NinjaGame::comboFinished() { _combo.clear(); }

// Now: gives the points; no banner yet.
void NinjaGame::getBonus(const std::string&, int score) { addScore(score); }

// Now: shows nothing.
void NinjaGame::showCheer(const std::string&, float, engine::Color3B, bool) {}

// Now: a sequence begun while standing vanishes when no jump follows within its time.
void NinjaGame::updateStandingSequence(float dt) {
  _comboStartTimer -= dt;
  if (_comboStartTimer <= 0 && _comboStartTimer > -100) {
    _comboStartTimer = -101;
    _deflectSequence.clear();
  }
}

// Now: no tint flash yet.
void NinjaGame::updateComboFlash(float) {}

// Now: empties the combo window when its time is up.
void NinjaGame::updateComboWindow(float dt) {
  if (_comboTimer <= 0) return;
  _comboTimer -= dt;
  if (_comboTimer <= 0) comboFinished();
}
