// The pond splash and the smoke puffs. Their particles live in the trap list, so the trap step moves, turns and
// removes them like traps; they are inactive (never hit-tested) except the droplets.
#include "audio/audio_manager.h"
#include "data/asset_manager.h"
#include "engine/actions_composite.h"
#include "engine/actions_ease.h"
#include "engine/actions_interval.h"
#include "engine/sprite_frame_cache.h"
#include "game/ninja_game.h"
#include "game/random_draw.h"

namespace game {

namespace {
float U() { return static_cast<float>(randomUniform()); }

// Between 200 and 400 degrees per second, either way round.
float puffSpin() { return U() < 0.5f ? -200 - 200 * U() : 200 + 200 * U(); }
}  // namespace

void NinjaGame::waterSplash() {
  const float r = _ipadRatio;
  audio::AudioManager::instance().playAudioEffect("death", "splash");
  if (!_dropletType) {
    for (const auto& kind : data::AssetManager::instance().traps())
      if (kind->name == "Droplet") {
        _dropletType = kind;
        break;
      }
  }
  auto frame = _dropletType ? engine::SpriteFrameCache::instance().spriteFrameByName(_dropletType->image) : nullptr;

  const int count = 25 + static_cast<int>(randomBelow(5));
  for (int i = 0; i < count; ++i) {
    auto droplet = std::make_shared<data::TrapSprite>();
    if (frame) droplet->setDisplayFrame(frame);
    droplet->setPosition(_windowSize.width / 2, 0);
    // The first four rise almost straight up; the others spread to both sides.
    droplet->speedX = r * (i <= 3 ? 100 * U() - 50 : 600 * U() - 300);
    droplet->speedY = r * (i <= 3 ? 200 * U() + 200 : 600 * U() + 100);
    droplet->setFlipX(droplet->speedX < 0);
    droplet->setScale(0.1f + 0.9f * U());
    droplet->active = true;
    droplet->timeToDeflection = 100;
    if (_dropletType) {
      droplet->gravity = _dropletType->gravity * r;
      droplet->rotateByDirection = _dropletType->directionalRotation;
      droplet->deadly = _dropletType->deadly;
      droplet->type = _dropletType;
    }
    _gameParallax->addChild(droplet, 10);
    _traps.push_back(droplet);
  }
  _splahed = true;
}

void NinjaGame::appearSmoke() {
  const float r = _ipadRatio;
  const int count = 10 + static_cast<int>(randomBelow(5));
  for (int i = 0; i < count; ++i) {
    const float x = _windowSize.width / 2 + r * (60 * U() - 30);
    const float y = _ninjaBasePosition + r * (100 * U() - 5);
    auto puff = smokePuff("smoke", {x, y});
    puff->gravity = -80 * r;
    _gameParallax->addChild(puff, 2);
    _traps.push_back(puff);
  }
  audio::AudioManager::instance().playAudioEffect("appear", "smoke");
}

void NinjaGame::appearRedSmoke() {
  const float r = _ipadRatio;
  const int count = 1 + static_cast<int>(randomBelow(2));
  for (int i = 0; i < count; ++i) {
    const float x = _windowSize.width / 2 + r * (30 * U() - 15);
    const float y = _ninjaNode->position().y + r * (30 * U() + 25);
    auto puff = smokePuff("overdrive_smoke", {x, y});
    puff->setScale(0.8f);
    puff->gravity = -450 * r;
    _gameParallax->addChild(puff, -1);
    _traps.push_back(puff);
  }
}

// A rising, turning puff that fades and then leaves the trap list through the trap step.
std::shared_ptr<data::TrapSprite> NinjaGame::smokePuff(const std::string& frameName, engine::Vec2 position) {
  auto puff = std::make_shared<data::TrapSprite>();
  if (auto frame = engine::SpriteFrameCache::instance().spriteFrameByName(frameName)) puff->setDisplayFrame(frame);
  puff->setPosition(position);
  puff->setRotation(360 * U());
  puff->rotSpeed = puffSpin();
  puff->active = false;
  puff->timeToDeflection = 100;
  puff->runAction(engine::Sequence::create({engine::DelayTime::create(0.1f),
                                            engine::EaseOut::create(engine::FadeTo::create(0.4f, 0), 2),
                                            engine::CallFuncN::create([](engine::Node& node) {
                                              node.setVisible(false);
                                              static_cast<data::TrapSprite&>(node).removeMe = true;
                                            })}));
  return puff;
}

}  // namespace game
