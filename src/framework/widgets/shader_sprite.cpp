/*
 * Builds shader sprites by stacking the factories: each texture or frame variant starts from the
 * empty sprite and then sets its texture, rect or display frame. The name and file variants first
 * look the name up in the frame or texture cache and return null when it finds nothing. Drawing
 * falls back to the plain sprite until custom drawing is switched on. After that, the sprite's own
 * draw runs inside drawWithCustomValues with the current shader program.
 */
#include "framework/widgets/shader_sprite.h"

#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"
#include "os/log.h"

namespace framework::widgets {

std::shared_ptr<ShaderSprite> ShaderSprite::create() { return std::make_shared<ShaderSprite>(); }

std::shared_ptr<ShaderSprite> ShaderSprite::createWithTexture(std::shared_ptr<engine::Texture2D> texture) {
  auto sprite = create();
  sprite->setTexture(std::move(texture));
  return sprite;
}

std::shared_ptr<ShaderSprite> ShaderSprite::createWithTexture(std::shared_ptr<engine::Texture2D> texture,
                                                              engine::Rect rect) {
  auto sprite = createWithTexture(std::move(texture));
  sprite->setTextureRect(rect);
  return sprite;
}

std::shared_ptr<ShaderSprite> ShaderSprite::createWithSpriteFrame(std::shared_ptr<engine::SpriteFrame> frame) {
  if (!frame) return nullptr;
  auto sprite = create();
  sprite->setDisplayFrame(std::move(frame));
  return sprite;
}

std::shared_ptr<ShaderSprite> ShaderSprite::createWithSpriteFrameName(const std::string& name) {
  auto frame = engine::SpriteFrameCache::instance().spriteFrameByName(name);
  if (!frame) {
    os::logfOnce("#Error: no sprite frame named %s", name.c_str());
    return nullptr;
  }
  return createWithSpriteFrame(std::move(frame));
}

std::shared_ptr<ShaderSprite> ShaderSprite::create(const std::string& imageFile) {
  auto texture = engine::TextureCache::instance().addImage(imageFile);
  if (!texture) return nullptr;
  return createWithTexture(std::move(texture));
}

void ShaderSprite::draw(engine::Renderer& renderer) {
  if (!customDrawEnabled()) {
    Sprite::draw(renderer);
    return;
  }
  // The base draw is passed in as a callback, so drawWithCustomValues wraps it and gets the
  // program the sprite holds at this draw.
  drawWithCustomValues(shaderProgram().get(), [&] { Sprite::draw(renderer); });
}

}  // namespace framework::widgets
