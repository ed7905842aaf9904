// Scripted trap waves: besides the random shooters, a run fires waves from the game data, each an ordered list of
// timed shots from given sides and heights. One wave is chosen at a time; it starts when its conditions hold
// (the pause after the last wave, the run time, the ninja's height and jumps left), pauses the normal shooters
// that would shoot into it, may wait for its area to clear, and is fired shot by shot through the sequence
// shooter, half the time mirrored left to right.
#include "data/asset_manager.h"
#include "game/ninja_game.h"
#include "game/opposite_direction.h"
#include "game/random_draw.h"

namespace game {

void NinjaGame::updateSequences(float dt) {
  _sequenceWaitTimer -= dt;
  if (!_nextTrapSequence && !chooseNextSequence()) return;
  if (_sequenceOn) runSequence(dt);
  else startSequenceIfReady();
}

bool NinjaGame::chooseNextSequence() {
  std::vector<std::shared_ptr<data::TrapSequence>> allowed;
  for (const auto& sequence : data::AssetManager::instance().trapSequences())
    if (sequence->difficulty <= _currentDifficulty && sequence->minTime <= _gameTime) allowed.push_back(sequence);
  if (allowed.empty()) return false;
  _nextTrapSequence = allowed[randomBelow(static_cast<uint32_t>(allowed.size()))];
  return true;
}

void NinjaGame::runSequence(float dt) {
  const data::TrapSequence& wave = *_nextTrapSequence;
  // Once launched, the wave no longer waits for traps in its way.
  if (!_sequenceLaunched && wave.waitForClear && !_sequenceAreaClear) return;
  _sequenceLaunched = true;
  _sequenceTimer -= dt;
  // Shots due within one frame all go in this frame, in order.
  while (_sequenceTimer <= 0) {
    if (_currentSequenceTrap >= wave.sequence.size()) {
      sequenceEnded();
      return;
    }
    fireSequenceTrap(*wave.sequence[_currentSequenceTrap]);
    ++_currentSequenceTrap;
    // The wave ends half a second after its last shot.
    _sequenceTimer += _currentSequenceTrap < wave.sequence.size() ? wave.sequence[_currentSequenceTrap]->time : 0.5f;
  }
}

void NinjaGame::fireSequenceTrap(const data::SequenceTrap& shot) {
  const float r = _ipadRatio;
  // A shot whose kind is missing from the data fires nothing.
  _sequenceShooter->types.clear();
  if (auto kind = shot.trapType.lock()) _sequenceShooter->types.push_back(kind);
  const float height =
      _nextTrapSequence->relativePosition ? _ninjaNode->position().y + shot.y * r : shot.y * r + _bambooTopPosition;
  _sequenceShooter->heightMin = _sequenceShooter->heightMax = height;
  _sequenceShooter->side = _mirrorSequence ? oppositeDirection(shot.direction) : shot.direction;
  shootTrap(*_sequenceShooter);
}

void NinjaGame::sequenceEnded() {
  _sequenceOn = false;
  for (const auto& shooter : _trapShooters) shooter->enabled = true;
  _sequenceWaitTimer = static_cast<float>(15 + 20 * randomUniform());
  _nextTrapSequence = nullptr;
}

void NinjaGame::startSequenceIfReady() {
  if (_sequenceWaitTimer > 0) return;
  _sequenceWaitTimer = 0;
  const data::TrapSequence& wave = *_nextTrapSequence;
  const float r = _ipadRatio;
  const float y = _ninjaNode->position().y;
  const int jumpsLeft = _maxJumps - _jumpCounter;
  if (_gameTime < wave.minTime) return;
  if (y < _bambooTopPosition + wave.springAreaBottom * r || y > _bambooTopPosition + wave.springAreaTop * r) return;
  if (jumpsLeft < wave.minJumpsLeft || jumpsLeft > wave.maxJumpsLeft) return;

  // A wave at fixed heights pauses the normal shooters that would shoot into it; one that follows the ninja
  // lets them go on.
  if (!wave.relativePosition) {
    const HeightBand area = sequenceShootingArea();
    for (const auto& shooter : _trapShooters)
      if (shooter->heightMax > area.bottom && shooter->heightMin < area.top) shooter->enabled = false;
  }
  _mirrorSequence = randomUniform() < 0.5;
  // A wave without shots ends at its first running frame.
  _sequenceTimer = wave.sequence.empty() ? 0 : wave.sequence.front()->time;
  _currentSequenceTrap = 0;
  _sequenceOn = true;
  _sequenceLaunched = false;
}

// Measured from where the shots will be: the pole top, or the ninja's height for a wave that follows him.
NinjaGame::HeightBand NinjaGame::sequenceShootingArea() const {
  const float r = _ipadRatio;
  const float base = _nextTrapSequence->relativePosition ? _ninjaNode->position().y : _bambooTopPosition;
  return {base + _nextTrapSequence->shootingAreaBottom * r, base + _nextTrapSequence->shootingAreaTop * r};
}

}  // namespace game
