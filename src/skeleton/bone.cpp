/*
 * Holds a bone's local pose, reset from its setup data, and derives its world position, rotation,
 * scale and 2x2 matrix from its parent's already computed ones.
 */
#include "skeleton/bone.h"

#include <cmath>
#include <numbers>

namespace skeleton {

Bone::Bone(const BoneData& data, const Bone* parent) : data_(&data), parent_(parent) { setToSetupPose(); }

void Bone::setToSetupPose() {
  x = data_->x;
  y = data_->y;
  rotation = data_->rotation;
  scaleX = data_->scaleX;
  scaleY = data_->scaleY;
}

void Bone::updateWorldTransform() {
  if (parent_ != nullptr) {
    // The local offset goes through the parent's matrix, so the position follows the parent's
    // rotation and scale.
    worldX_ = x * parent_->m00_ + y * parent_->m01_ + parent_->worldX_;
    worldY_ = x * parent_->m10_ + y * parent_->m11_ + parent_->worldY_;
    worldScaleX_ = data_->inheritScale ? parent_->worldScaleX_ * scaleX : scaleX;
    worldScaleY_ = data_->inheritScale ? parent_->worldScaleY_ * scaleY : scaleY;
    // Without inheritance, the bone's own rotation or scale stands as the world value, while its
    // position still follows the parent.
    worldRotation_ = data_->inheritRotation ? parent_->worldRotation_ + rotation : rotation;
  } else {
    worldX_ = x;
    worldY_ = y;
    worldScaleX_ = scaleX;
    worldScaleY_ = scaleY;
    worldRotation_ = rotation;
  }
  const float radians = worldRotation_ * std::numbers::pi_v<float> / 180;
  const float cosine = std::cos(radians);
  const float sine = std::sin(radians);
  // The columns are the rotated and scaled x and y axes. At 90 degrees with scale 2 on both axes,
  // m00 ≈ 0, m10 = 2, m01 = -2 and m11 ≈ 0.
  m00_ = cosine * worldScaleX_;
  m10_ = sine * worldScaleX_;
  m01_ = -sine * worldScaleY_;
  m11_ = cosine * worldScaleY_;
}

}  // namespace skeleton
