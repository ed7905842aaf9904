/*
 * Maps the box's bone-space polygon into skeleton space the same way region corners are placed.
 */
#include "skeleton/bounding_box_attachment.h"

#include "skeleton/bone.h"

namespace skeleton {

void BoundingBoxAttachment::computeWorldVertices(float skeletonX, float skeletonY, const Bone& bone,
                                                 std::vector<float>& out) const {
  out.resize(vertices_.size());
  const float x = skeletonX + bone.worldX();
  const float y = skeletonY + bone.worldY();
  for (size_t i = 0; i + 1 < vertices_.size(); i += 2) {
    // Each (vx, vy) pair goes through the bone's 2x2 world matrix, then moves by the bone's world
    // position plus the skeleton offset.
    out[i] = vertices_[i] * bone.m00() + vertices_[i + 1] * bone.m01() + x;
    out[i + 1] = vertices_[i] * bone.m10() + vertices_[i + 1] * bone.m11() + y;
  }
}

}  // namespace skeleton
