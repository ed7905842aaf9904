#pragma once
// A textured rectangle placed on a bone: its placement from the skeleton file, the region of a texture it
// shows, the corner offsets derived from both, and the quad a renderer draws.
#include <array>
#include <cstdint>

#include "skeleton/atlas_region.h"
#include "skeleton/attachment.h"
#include "skeleton/color.h"

namespace skeleton {

class Bone;
class Slot;

// One vertex as the renderer uploads it: 24 bytes, position at 0, colour at 12, texture coordinates at 16.
struct QuadVertex {
  float x = 0, y = 0, z = 0;
  uint8_t r = 0, g = 0, b = 0, a = 0;
  float u = 0, v = 0;
};
static_assert(sizeof(QuadVertex) == 24);

// Four vertices in triangle-strip order.
struct Quad {
  QuadVertex tl, bl, tr, br;
};

class RegionAttachment : public Attachment {
 public:
  // Corner order of offsets() and uvs(): x and y of each, in this order.
  enum Corner { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };

  // Where the rectangle sits in its bone's space (lengths already scaled by the reader).
  struct Placement {
    float x = 0, y = 0;
    float scaleX = 1, scaleY = 1;
    float rotation = 0;  // degrees, counter-clockwise
    float width = 0, height = 0;
  };

  explicit RegionAttachment(std::string name) : Attachment(std::move(name)) {}
  AttachmentType type() const override { return AttachmentType::Region; }

  const Placement& placement() const { return placement_; }
  void setPlacement(const Placement& placement);

  // Takes a copy of the region: its size and trim offsets shape the corners, its coordinates become the UVs.
  // Without a region the whole rectangle shows the full texture.
  void setRegion(const AtlasRegion& region);
  const AtlasRegion& region() const { return region_; }

  // Corner texture coordinates; a rotated region is read a quarter turn round.
  void setUVs(float u, float v, float u2, float v2, bool rotate);

  const Color& color() const { return color_; }
  void setColor(const Color& color) { color_ = color; }

  const std::array<float, 8>& offsets() const { return offsets_; }
  const std::array<float, 8>& uvs() const { return uvs_; }

  // The four corners in skeleton space (bone world transform plus the skeleton's position), corner order.
  void computeWorldVertices(float skeletonX, float skeletonY, const Bone& bone, float* vertices) const;

  // Fills positions, colours (skeleton colour x slot colour, premultiplied when asked) and texture
  // coordinates of the quad for the slot showing this attachment. z is left as it is.
  void updateQuad(const Slot& slot, bool premultipliedAlpha, Quad& quad) const;

 private:
  void updateOffsets();

  Placement placement_;
  AtlasRegion region_;
  bool hasRegion_ = false;
  Color color_;
  std::array<float, 8> offsets_{};
  std::array<float, 8> uvs_{0, 1, 0, 0, 1, 0, 1, 1};
};

}  // namespace skeleton
