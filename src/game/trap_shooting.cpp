// The four shooters of a run, their shot timing, the collectible shot and the making of one shot.
#include <cmath>

#include "data/asset_manager.h"
#include "engine/sprite_frame_cache.h"
#include "game/ninja_game.h"
#include "game/random_draw.h"

namespace game {

void NinjaGame::createInitialTraps() {
  const float r = _ipadRatio;
  for (int i = 0; i < 4; ++i) {
    auto shooter = std::make_shared<data::TrapShooter>();
    shooter->heightMin = _ninjaBasePosition + (100 * i + 10) * r;
    shooter->heightMax = _ninjaBasePosition + 100 * (i + 1) * r;
    shooter->side = data::DirectionBoth;
    shooter->meanTime = 2.0f;
    shooter->timeVariance = 0.5f;
    shooter->timer = static_cast<float>(0.5 + 0.5 * randomUniform());
    shooter->enabled = true;
    _trapShooters.push_back(shooter);
  }
}

void NinjaGame::runShooters(float dt) {
  for (const auto& shooter : _trapShooters) {
    if (!shooter->enabled) continue;
    shooter->timer -= dt;
    if (shooter->timer > 0) continue;
    shooter->timer =
        static_cast<float>(shooter->meanTime - shooter->timeVariance + 2 * shooter->timeVariance * randomUniform());
    if (_collectibleTimer < 0 && randomUniform() < 0.4) shootCollectible(*shooter);
    else shootTrap(*shooter);
  }
}

void NinjaGame::shootCollectible(data::TrapShooter& shooter) {
  // The shooter fires once from the collectibles the difficulty allows, then gets its own kinds back.
  auto ownTypes = std::move(shooter.types);
  shooter.types.clear();
  for (const auto& kind : data::AssetManager::instance().traps())
    if (kind->collectible && kind->difficulty <= _currentDifficulty) shooter.types.push_back(kind);
  shootTrap(shooter);
  shooter.types = std::move(ownTypes);
  _collectibleTimer = static_cast<float>(_collectibleMinInterval + 10 * randomUniform());
}

void NinjaGame::shootTrap(data::TrapShooter& shooter) {
  const float r = _ipadRatio;
  const float W = _windowSize.width;

  int side = shooter.side;
  if (side != data::DirectionRight && side != data::DirectionLeft)
    side = randomBelow(2) != 0 ? data::DirectionLeft : data::DirectionRight;

  float total = 0;
  for (const auto& kind : shooter.types) total += kind->chance;
  const float target = static_cast<float>(total * randomUniform());
  std::shared_ptr<data::TrapType> kind;
  float runningSum = 0;
  for (const auto& candidate : shooter.types) {
    if (target < runningSum + candidate->chance) {
      kind = candidate;
      break;
    }
    runningSum += candidate->chance;
  }
  if (!kind) return;

  auto trap = kind->createSprite(shooter.sequenceShooter);
  trap->speedX *= r;
  trap->speedY *= r;
  trap->gravity *= r;
  trap->horizontalGravity *= r;

  // The whole path is flown faster with the same shape. A kind without horizontal speed keeps its speeds.
  if (trap->speedX != 0) {
    const float f = (trap->speedX + shooter.speedIncrease * r) / trap->speedX;
    trap->speedX *= f;
    trap->speedY *= f;
    trap->gravity *= f * f;
    trap->horizontalGravity *= f * f;
  }

  float y = static_cast<float>(shooter.heightMin + (shooter.heightMax - shooter.heightMin) * randomUniform());
  if (std::fabs(trap->shootingAngle) > 0.1f) {
    // A slanted path reaches the screen centre at the drawn height.
    const float angle = trap->shootingAngle * 0.017453292f;
    trap->setRotation(trap->shootingAngle);
    trap->speedY = std::sin(angle) * trap->speedX;
    y -= std::sin(angle) * W * 0.5f;
  }

  const float w = trap->contentSize().width;
  float x;
  if (side == data::DirectionLeft) {
    x = -w * 0.5f;
    if (kind->flipImage) trap->setFlipX(true);
    trap->setRotation(-trap->rotation());
  } else {
    x = W + w * 0.5f;
    if (!kind->flipImage) trap->setFlipX(true);
    trap->speedX = -trap->speedX;
    trap->rotSpeed = -trap->rotSpeed;
    trap->horizontalGravity = -trap->horizontalGravity;
  }
  trap->setPosition(x, y);

  // During the rice ball new deadly traps come harmless, looking like rice balls.
  if (trap->deadly && !kind->collectible && _riceBallTimer > 0) {
    trap->deadly = false;
    if (auto frame = engine::SpriteFrameCache::instance().spriteFrameByName("oonigiri")) trap->setDisplayFrame(frame);
  }

  _gameParallax->addChild(trap, 10);
  _traps.push_back(trap);
}

}  // namespace game
