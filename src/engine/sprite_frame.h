#pragma once
// A region of a texture that a sprite shows: an atlas frame, possibly trimmed (transparent borders cut away)
// and possibly stored rotated 90 degrees clockwise in the texture.
#include <memory>
#include <optional>

#include "engine/geometry.h"
#include "engine/texture2d.h"

namespace engine {

// A run of columns [first, end) of a frame's region, in texture pixels from the region's left edge (as the frame
// is shown, unrotated), in which every texel is fully clear.
struct ClearColumns {
  float first = 0, end = 0;
  bool operator==(const ClearColumns&) const = default;
};

class SpriteFrame {
 public:
  // Atlas frames, in texture pixels as frame lists give them: `rectInPixels` is the region from the texture's
  // top-left with the frame's unrotated width and height; `offsetInPixels` is the trimmed region's centre
  // relative to the untrimmed centre (y up); `originalSizeInPixels` the untrimmed size.
  static std::shared_ptr<SpriteFrame> createWithTexture(std::shared_ptr<Texture2D> texture, Rect rectInPixels,
                                                        bool rotated, Vec2 offsetInPixels, Size originalSizeInPixels);
  // A plain region in points (untrimmed, unrotated), e.g. a whole texture.
  static std::shared_ptr<SpriteFrame> createWithTexture(std::shared_ptr<Texture2D> texture, Rect rect);

  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  bool rotated() const { return rotated_; }
  Rect rectInPixels() const { return rectInPixels_; }
  Vec2 offsetInPixels() const { return offsetInPixels_; }
  Size originalSizeInPixels() const { return originalSizeInPixels_; }
  // Columns a sprite may leave undrawn (the frame list names them where they are wide); set before the frame is
  // shared.
  const std::optional<ClearColumns>& clearColumnsInPixels() const { return clearColumnsInPixels_; }
  void setClearColumnsInPixels(ClearColumns columns) { clearColumnsInPixels_ = columns; }
  // A rectangle of the region, in texture pixels from its top-left (as the frame is shown, unrotated), in which
  // every texel is fully opaque: a sprite may draw it without blending. Set before the frame is shared.
  const std::optional<Rect>& opaqueRectInPixels() const { return opaqueRectInPixels_; }
  void setOpaqueRectInPixels(Rect rect) { opaqueRectInPixels_ = rect; }
  // The same in points (pixels divided by the texture's content scale).
  Rect rect() const;
  Vec2 offset() const;
  Size originalSize() const;

 private:
  SpriteFrame(std::shared_ptr<Texture2D> texture, Rect rectInPixels, bool rotated, Vec2 offsetInPixels,
              Size originalSizeInPixels);

  std::shared_ptr<Texture2D> texture_;
  Rect rectInPixels_;
  bool rotated_ = false;
  Vec2 offsetInPixels_;
  Size originalSizeInPixels_;
  std::optional<ClearColumns> clearColumnsInPixels_;
  std::optional<Rect> opaqueRectInPixels_;
};

}  // namespace engine
