/*
 * Builds a cloud sprite from a named frame in the sprite-frame cache. It logs once and returns
 * null when the cache has no frame of that name.
 */
#include "game/cloud_sprite.h"

#include "engine/sprite_frame_cache.h"
#include "os/log.h"

namespace game {

std::shared_ptr<CloudSprite> CloudSprite::createWithSpriteFrameName(const std::string& name) {
  auto frame = engine::SpriteFrameCache::instance().spriteFrameByName(name);
  if (!frame) {
    os::logfOnce("#Error: no sprite frame named %s", name.c_str());
    return nullptr;
  }
  auto sprite = std::make_shared<CloudSprite>();
  sprite->setDisplayFrame(frame);
  return sprite;
}

}  // namespace game
