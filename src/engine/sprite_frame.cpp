/*
 * Holds an atlas frame's geometry in texture pixels and converts it to points on demand by
 * dividing by the texture's content scale. The constructor is private, so the two factories are
 * the only way to build a frame, and both reject a null texture; the point accessors rely on that.
 */
#include "engine/sprite_frame.h"

namespace engine {

SpriteFrame::SpriteFrame(std::shared_ptr<Texture2D> texture, Rect rectInPixels, bool rotated, Vec2 offsetInPixels,
                         Size originalSizeInPixels)
    : texture_(std::move(texture)),
      rectInPixels_(rectInPixels),
      rotated_(rotated),
      offsetInPixels_(offsetInPixels),
      originalSizeInPixels_(originalSizeInPixels) {}

std::shared_ptr<SpriteFrame> SpriteFrame::createWithTexture(std::shared_ptr<Texture2D> texture, Rect rectInPixels,
                                                            bool rotated, Vec2 offsetInPixels,
                                                            Size originalSizeInPixels) {
  if (!texture) return nullptr;
  return std::shared_ptr<SpriteFrame>(
      new SpriteFrame(std::move(texture), rectInPixels, rotated, offsetInPixels, originalSizeInPixels));
}

// Points are scaled to pixels. At content scale 2, a rect at (10,20) sized 30x40 becomes (20,40)
// sized 60x80, unrotated, with no offset and an untrimmed size equal to the region.
std::shared_ptr<SpriteFrame> SpriteFrame::createWithTexture(std::shared_ptr<Texture2D> texture, Rect rect) {
  if (!texture) return nullptr;
  const float scale = texture->contentScale();
  const Rect pixels{rect.origin * scale, rect.size * scale};
  return createWithTexture(std::move(texture), pixels, false, Vec2{}, pixels.size);
}

Rect SpriteFrame::rect() const {
  const float scale = texture_->contentScale();
  // Reverses the factory's scaling: 60x80 pixels at scale 2 read back as 30x40 points.
  return {rectInPixels_.origin / scale, rectInPixels_.size / scale};
}

Vec2 SpriteFrame::offset() const { return offsetInPixels_ / texture_->contentScale(); }

Size SpriteFrame::originalSize() const { return originalSizeInPixels_ / texture_->contentScale(); }

}  // namespace engine
