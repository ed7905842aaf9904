#pragma once
// A posed bone: its local pose (set by animations or by hand) and the world transform derived from it and
// from its parent's.
#include "skeleton/bone_data.h"

namespace skeleton {

class Bone {
 public:
  Bone(const BoneData& data, const Bone* parent);

  const BoneData& data() const { return *data_; }
  const Bone* parent() const { return parent_; }

  // The local pose, relative to the parent.
  float x = 0, y = 0;
  float rotation = 0;
  float scaleX = 1, scaleY = 1;

  void setToSetupPose();
  // The parent must be up to date first (the skeleton updates bones parents first).
  void updateWorldTransform();

  float worldX() const { return worldX_; }
  float worldY() const { return worldY_; }
  float worldRotation() const { return worldRotation_; }
  float worldScaleX() const { return worldScaleX_; }
  float worldScaleY() const { return worldScaleY_; }
  // The 2x2 part of the world transform: world = m * local + (worldX, worldY).
  float m00() const { return m00_; }
  float m01() const { return m01_; }
  float m10() const { return m10_; }
  float m11() const { return m11_; }

 private:
  const BoneData* data_;
  const Bone* parent_;
  float worldX_ = 0, worldY_ = 0, worldRotation_ = 0, worldScaleX_ = 1, worldScaleY_ = 1;
  float m00_ = 1, m01_ = 0, m10_ = 0, m11_ = 1;
};

}  // namespace skeleton
