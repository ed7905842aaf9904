#pragma once
// A polygon on a bone, for hit tests; never drawn.
#include <vector>

#include "skeleton/attachment.h"

namespace skeleton {

class Bone;

class BoundingBoxAttachment : public Attachment {
 public:
  explicit BoundingBoxAttachment(std::string name) : Attachment(std::move(name)) {}
  AttachmentType type() const override { return AttachmentType::BoundingBox; }

  // x, y pairs in the bone's space (already scaled by the reader).
  const std::vector<float>& vertices() const { return vertices_; }
  void setVertices(std::vector<float> vertices) { vertices_ = std::move(vertices); }

  // The polygon in skeleton space; out gets as many values as vertices().
  void computeWorldVertices(float skeletonX, float skeletonY, const Bone& bone, std::vector<float>& out) const;

 private:
  std::vector<float> vertices_;
};

}  // namespace skeleton
