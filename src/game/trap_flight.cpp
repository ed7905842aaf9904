// The trap step: shooters, then every sprite in flight moves, turns, leaves the screen, trails particles and
// meets the ninja's hit tests. Effect particles of other topics live in the same list and leave it only here.
#include <cmath>

#include "engine/actions_composite.h"
#include "engine/actions_ease.h"
#include "engine/actions_interval.h"
#include "game/ninja_game.h"
#include "game/random_draw.h"

namespace game {

void NinjaGame::updateTraps(float dt, bool shooters) {
  _collectibleTimer -= dt;
  if (shooters) runShooters(dt);

  _sequenceAreaClear = true;
  // The list is not changed while it is walked: what leaves is collected and removed afterwards.
  const size_t count = _traps.size();
  std::vector<bool> removal(count, false);
  for (size_t i = 0; i < count; ++i) {
    const std::shared_ptr<data::TrapSprite> trap = _traps[i];
    deflectionCountdown(*trap, dt);
    const float x0 = trap->position().x;
    moveTrap(*trap, dt);
    if (trapLeftScreen(*trap) || trap->removeMe) removal[i] = true;
    else watchSequenceArea(*trap);
    spawnTrail(*trap);
    if (trap->active) hitTest(trap, x0);
  }

  size_t kept = 0;
  for (size_t i = 0; i < _traps.size(); ++i) {
    if (i < count && removal[i]) {
      _traps[i]->removeFromParent(true);
      continue;
    }
    if (kept != i) _traps[kept] = std::move(_traps[i]);
    ++kept;
  }
  _traps.resize(kept);
}

void NinjaGame::moveTrap(data::TrapSprite& trap, float dt) {
  // Speeds change first, then the position moves with the new speeds.
  trap.speedY -= trap.gravity * dt;
  trap.speedX -= trap.horizontalGravity * dt;
  const engine::Vec2 p = trap.position();
  trap.setPosition(p.x + trap.speedX * dt, p.y + trap.speedY * dt);

  if (!trap.rotateByDirection) {
    float rotation = trap.rotation() + trap.rotSpeed * dt;
    while (rotation > 360) rotation -= 360;
    trap.setRotation(rotation);
  } else {
    // Points along its flight.
    const float a = std::atan2(trap.speedY, trap.speedX) * 57.29578f;
    trap.setRotation(trap.speedX > 0 ? -a : 180 - a);
  }
}

bool NinjaGame::trapLeftScreen(const data::TrapSprite& trap) const {
  const engine::Vec2 p = trap.position();
  const engine::Size size = trap.contentSize();
  return (trap.speedX < 0 && p.x < -size.width * 0.5f) ||
         (trap.speedX > 0 && p.x > _windowSize.width + size.width * 0.5f) || p.y < -size.height * 0.5f;
}

// The waiting scripted wave starts only once no trap still approaching the centre is inside its area.
void NinjaGame::watchSequenceArea(const data::TrapSprite& trap) {
  if (!_sequenceAreaClear || !trap.active || !_nextTrapSequence) return;
  const engine::Vec2 p = trap.position();
  const float centre = _windowSize.width * 0.5f;
  const HeightBand area = sequenceShootingArea();
  const bool inArea = area.bottom < p.y && p.y < area.top;
  const bool approaching = (trap.speedX < 0 && p.x > centre) || (trap.speedX > 0 && p.x < centre);
  if (inArea && approaching) _sequenceAreaClear = false;
}

void NinjaGame::spawnTrail(const data::TrapSprite& trap) {
  auto kind = trap.type.lock();
  if (!kind || kind->followParticle.empty() || randomUniform() >= 0.25) return;
  const float r = _ipadRatio;
  const engine::Vec2 p = trap.position();
  const float dx = static_cast<float>(30 * randomUniform() - 15) * r;
  const float dy = static_cast<float>(30 * randomUniform() - 15) * r;
  auto particle = engine::Sprite::createWithSpriteFrameName(kind->followParticle);
  if (!particle) return;
  particle->setPosition(p.x + dx, p.y + dy);
  _gameParallax->addChild(particle, -1);
  particle->runAction(engine::RotateBy::create(0.3f, 200));
  particle->runAction(engine::Sequence::create({engine::DelayTime::create(0.1f),
                                                engine::EaseOut::create(engine::FadeTo::create(0.2f, 0), 2),
                                                callRemoveNodeFromParent()}));
}

}  // namespace game
