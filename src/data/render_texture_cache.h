#pragma once
// A pool of render textures of one size: those handed out and those free for reuse.
#include <memory>
#include <set>

#include "engine/geometry.h"

namespace engine {
class RenderTexture;
}

namespace data {

class RenderTextureCache {
 public:
  explicit RenderTextureCache(engine::Size size) : textureSize_(size) {}

  // A free texture, or a new one of the pool's size (whole points); it counts as used. Null when none can be made.
  std::shared_ptr<engine::RenderTexture> getUnusedTexture();
  // Used: a free texture moves to the used ones; a texture of neither set joins them when its size matches the
  // pool's within 0.01, and is ignored otherwise. Not used: the same with the two sets exchanged.
  void setTexture(const std::shared_ptr<engine::RenderTexture>& texture, bool used);
  void clear();

  engine::Size textureSize() const { return textureSize_; }
  void setTextureSize(engine::Size size) { textureSize_ = size; }
  size_t usedCount() const { return _usedTextures.size(); }
  size_t unusedCount() const { return _unusedTextures.size(); }

 private:
  std::set<std::shared_ptr<engine::RenderTexture>> _usedTextures;
  std::set<std::shared_ptr<engine::RenderTexture>> _unusedTextures;
  engine::Size textureSize_;
};

}  // namespace data
