/*
 * Pools render textures of one size in a used set and an unused set. Textures that are handed back
 * are given out again instead of being made anew.
 */
#include "data/render_texture_cache.h"

#include <cmath>

#include "engine/render_texture.h"

namespace data {

std::shared_ptr<engine::RenderTexture> RenderTextureCache::getUnusedTexture() {
  std::shared_ptr<engine::RenderTexture> texture;
  if (!_unusedTextures.empty()) {
    // Taken out of the free ones, so it is never handed out twice.
    texture = _unusedTextures.extract(_unusedTextures.begin()).value();
  } else {
    texture =
        engine::RenderTexture::create(static_cast<int>(textureSize_.width), static_cast<int>(textureSize_.height));
    // When a new texture cannot be made, null is returned and neither set changes.
    if (!texture) return nullptr;
  }
  _usedTextures.insert(texture);
  return texture;
}

void RenderTextureCache::setTexture(const std::shared_ptr<engine::RenderTexture>& texture, bool used) {
  if (!texture) return;
  // A texture already in the other set is moved across. A texture in neither set is adopted only
  // if its sprite's size matches the cache size within 0.01; one without a sprite counts as size
  // zero.
  auto& to = used ? _usedTextures : _unusedTextures;
  auto& from = used ? _unusedTextures : _usedTextures;
  if (from.erase(texture) > 0) {
    to.insert(texture);
    return;
  }
  if (to.count(texture) > 0) return;
  const engine::Size size = texture->sprite() ? texture->sprite()->contentSize() : engine::Size{};
  if (std::fabs(size.width - textureSize_.width) < 0.01f && std::fabs(size.height - textureSize_.height) < 0.01f) {
    to.insert(texture);
  }
}

void RenderTextureCache::clear() {
  // Only the cache's own references are dropped; textures still held elsewhere live on.
  _usedTextures.clear();
  _unusedTextures.clear();
}

}  // namespace data
