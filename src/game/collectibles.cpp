// What a collected pick-up does (scroll, overdrive, rice ball), and the timed rice-ball state.
#include "engine/sprite_frame_cache.h"
#include "game/ninja_game.h"
#include "os/localized_strings.h"

namespace game {

void NinjaGame::activateCollectible(const data::TrapType& type) {
  if (type.scoreValue > 0) getBonus("", type.scoreValue);

  if (type.collectibleType == data::CollectibleTypeScroll) {
    // The next frame's meter step shows the gain and starts overdrive mode when the meter is full.
    _overdriveCounter += _redScrollOverdriveIncrease;
    showCheer(os::localizedString("scroll"), 25, {208, 54, 66}, false);
  } else if (type.collectibleType == data::CollectibleTypeOverdrive) {
    const float meter = _overdriveCounter;
    enterOverdriveMode();
    _overdriveCounter = meter;
  }
  if (type.collectibleType == data::CollectibleTypeRiceBall) {
    _riceBallTimer = 7;
    if (_greenFilter) _greenFilter->setVisible(true);
    auto riceBall = engine::SpriteFrameCache::instance().spriteFrameByName("oonigiri");
    // Only traps turn harmless; smoke and other effect particles have no kind and stay as they are.
    for (const auto& trap : _traps) {
      auto kind = trap->type.lock();
      if (!kind || kind->collectible) continue;
      trap->deadly = false;
      if (riceBall) trap->setDisplayFrame(riceBall);
    }
  }
}

void NinjaGame::updateRiceBall(float dt) {
  if (_riceBallTimer > 0) {
    _riceBallTimer -= dt;
    if (_greenFilter) {
      const float opacity = _greenFilter->opacity();
      if (opacity > 130) _greenFilterAddition = -1;
      if (opacity < 70) _greenFilterAddition = 1;
      _greenFilter->setOpacity(static_cast<uint8_t>(opacity + _greenFilterAddition));
    }
    for (const auto& trap : _traps) {
      auto kind = trap->type.lock();
      if (!kind || kind->collectible || kind->name == "Droplet") continue;
      kind->followParticle = "oonigiri_smoke";
    }
    return;
  }
  if (_greenFilter) {
    if (_greenFilter->opacity() < 5) _greenFilter->setVisible(false);
    else _greenFilter->setOpacity(_greenFilter->opacity() - 1);
  }
  // The smoke leaves the kinds still in flight with no trail at all, their own included; a kind with none in
  // flight keeps the smoke until one of its traps flies after a rice ball.
  for (const auto& trap : _traps) {
    auto kind = trap->type.lock();
    if (kind && kind->followParticle == "oonigiri_smoke") kind->followParticle.clear();
  }
}

}  // namespace game
