/*
 * Keeps a region attachment's corner offsets and texture coordinates in step with its placement
 * and atlas region, then turns them into a coloured quad. setPlacement and setRegion both
 * recompute the offsets from the current pair, so calling them in either order ends with the same
 * corners. setRegion also replaces the UVs. updateQuad combines computeWorldVertices' bone
 * transform with the skeleton and slot colours.
 */
#include "skeleton/region_attachment.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "skeleton/bone.h"
#include "skeleton/skeleton.h"
#include "skeleton/slot.h"

namespace skeleton {

void RegionAttachment::setPlacement(const Placement& placement) {
  placement_ = placement;
  updateOffsets();
}

void RegionAttachment::setRegion(const AtlasRegion& region) {
  region_ = region;
  hasRegion_ = true;
  setUVs(region.u, region.v, region.u2, region.v2, region.rotate);
  updateOffsets();
}

void RegionAttachment::setUVs(float u, float v, float u2, float v2, bool rotate) {
  if (rotate) {
    // For a rotated region, bottom-left takes (u2, v2), top-left takes (u, v2), top-right takes
    // (u, v) and bottom-right takes (u2, v), which reads the texture a quarter turn round.
    uvs_ = {u2, v2, u, v2, u, v, u2, v};
  } else {
    // v2 is the bottom edge: bottom-left is (u, v2) and top-right is (u2, v).
    uvs_ = {u, v2, u, v, u2, v, u2, v2};
  }
}

void RegionAttachment::updateOffsets() {
  const Placement& p = placement_;
  // The region's stored part sits inside its untrimmed rectangle, which is stretched over width x height.
  float left = -p.width / 2 * p.scaleX;
  float bottom = -p.height / 2 * p.scaleY;
  float right = -left;
  float top = -bottom;
  // A trimmed region shrinks the quad to its stored part. For example, width 100, originalWidth
  // 50, offsetX 5, region width 40 and scaleX 1 give regionScaleX 2, left -50 + 10 = -40 and right
  // -40 + 80 = 40.
  if (hasRegion_ && region_.originalWidth > 0 && region_.originalHeight > 0) {
    const float regionScaleX = p.width / region_.originalWidth * p.scaleX;
    const float regionScaleY = p.height / region_.originalHeight * p.scaleY;
    left += region_.offsetX * regionScaleX;
    bottom += region_.offsetY * regionScaleY;
    right = left + region_.width * regionScaleX;
    top = bottom + region_.height * regionScaleY;
  }
  // Each corner is rotated about the attachment's origin and then moved to (p.x, p.y) in bone
  // space.
  const float radians = p.rotation * std::numbers::pi_v<float> / 180;
  const float cosine = std::cos(radians);
  const float sine = std::sin(radians);
  auto corner = [&](Corner c, float lx, float ly) {
    offsets_[c * 2] = lx * cosine - ly * sine + p.x;
    offsets_[c * 2 + 1] = lx * sine + ly * cosine + p.y;
  };
  corner(BottomLeft, left, bottom);
  corner(TopLeft, left, top);
  corner(TopRight, right, top);
  corner(BottomRight, right, bottom);
}

void RegionAttachment::computeWorldVertices(float skeletonX, float skeletonY, const Bone& bone, float* vertices) const {
  const float x = skeletonX + bone.worldX();
  const float y = skeletonY + bone.worldY();
  for (int i = 0; i < 8; i += 2) {
    const float ox = offsets_[i];
    const float oy = offsets_[i + 1];
    vertices[i] = ox * bone.m00() + oy * bone.m01() + x;
    vertices[i + 1] = ox * bone.m10() + oy * bone.m11() + y;
  }
}

void RegionAttachment::updateQuad(const Slot& slot, bool premultipliedAlpha, Quad& quad) const {
  const Skeleton& owner = slot.skeleton();
  const Color& skeletonColor = owner.color();
  const Color& slotColor = slot.color();
  // Alpha is on a 0..255 scale. With premultiplication the colour channels are scaled by it, so
  // skeleton alpha 1 and slot alpha 0.5 give 127.5, and a white slot's red truncates to 127.
  const float alpha = skeletonColor.a * slotColor.a * 255;
  const float multiplier = premultipliedAlpha ? alpha : 255;
  // The clamp makes colours outside [0, 1] saturate rather than wrap when cast to a byte.
  const auto channel = [](float value) { return static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f)); };
  const uint8_t r = channel(skeletonColor.r * slotColor.r * multiplier);
  const uint8_t g = channel(skeletonColor.g * slotColor.g * multiplier);
  const uint8_t b = channel(skeletonColor.b * slotColor.b * multiplier);
  const uint8_t a = channel(alpha);

  float vertices[8];
  computeWorldVertices(owner.x(), owner.y(), slot.bone(), vertices);
  auto fill = [&](QuadVertex& vertex, Corner c) {
    vertex.x = vertices[c * 2];
    vertex.y = vertices[c * 2 + 1];
    vertex.r = r;
    vertex.g = g;
    vertex.b = b;
    vertex.a = a;
    vertex.u = uvs_[c * 2];
    vertex.v = uvs_[c * 2 + 1];
  };
  // The vertices are filled in triangle-strip order, which differs from the corner order of
  // offsets and uvs.
  fill(quad.tl, TopLeft);
  fill(quad.bl, BottomLeft);
  fill(quad.tr, TopRight);
  fill(quad.br, BottomRight);
}

}  // namespace skeleton
