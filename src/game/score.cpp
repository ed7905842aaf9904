// The run's score on the HUD and the difficulty level it sets: every level retunes the shooters and widens their
// pools of trap kinds.
#include <algorithm>
#include <string>

#include "data/asset_manager.h"
#include "engine/actions_composite.h"
#include "engine/actions_interval.h"
#include "game/ninja_game.h"

namespace game {

void NinjaGame::setScore(int score, bool reset) {
  _score = score;
  if (_scoreLabel) {
    _scoreLabel->setScale(1.0f);
    _scoreLabel->setString(std::to_string(score), static_cast<int>(2 * _ipadRatio), engine::Color3B::black());
  }
  // Level 1 up to 99 points, then one more every 50.
  const int level = std::max(1, score / 50);
  const bool changed = level != _currentDifficulty;
  _currentDifficulty = level;
  if (changed || reset) difficultyUpdated();
}

void NinjaGame::addScore(int points) {
  setScore(_score + points, false);
  if (points < 2 || !_scoreLabel) return;
  _scoreLabel->setScale(std::min(2.0f, 1 + 0.05f * points));
  _scoreLabel->stopAllActions();
  _scoreLabel->runAction(engine::Sequence::create({engine::ScaleTo::create(0.1f, 1.0f), callResetNodeScale()}));
}

void NinjaGame::difficultyUpdated() {
  const data::AssetManager& assets = data::AssetManager::instance();
  const float a = static_cast<float>(_score) / 7000;
  const float speedIncrease = std::min(170 * a, 170.0f);
  const float meanTime = std::max(0.8f, 2 - 1.2f * a);
  _sequenceShooter->speedIncrease = speedIncrease;
  _sequenceShooter->meanTime = meanTime;

  for (const auto& shooter : _trapShooters) {
    shooter->speedIncrease = speedIncrease;
    shooter->meanTime = meanTime;
    // Kinds join every shooter whose band they overlap, and are never taken away.
    for (const auto& kind : assets.traps()) {
      if (kind->difficulty > _currentDifficulty || kind->difficulty < 0 || kind->collectible) continue;
      if (shooter->heightMax < kind->heightMin || shooter->heightMin > kind->heightMax) continue;
      if (std::find(shooter->types.begin(), shooter->types.end(), kind) == shooter->types.end())
        shooter->types.push_back(kind);
    }
  }
  for (const auto& sequence : assets.trapSequences())
    if (sequence->difficulty <= _currentDifficulty &&
        std::find(_possibleSequences.begin(), _possibleSequences.end(), sequence) == _possibleSequences.end())
      _possibleSequences.push_back(sequence);
}

}  // namespace game
