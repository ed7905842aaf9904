#pragma once
// The seam between the node tree and the drawing back end. A visit walks the tree and keeps the model-view
// matrix on this stack: each node multiplies its node-to-parent transform in, draws itself against
// currentMatrix(), and pops. For a 2D engine an affine transform is all the model-view ever is; a back end
// turns it into a 4x4 with AffineTransform::toMatrix4 and applies its own projection.
//
// The GL renderer implements the frame hooks; tests implement them with a recorder, so the tree can be
// visited without any GL context.
#include <cstddef>
#include <vector>

#include "engine/geometry.h"

namespace engine {

class Renderer {
 public:
  virtual ~Renderer() = default;

  // Called by the director around the visit of the running scene.
  virtual void beginFrame(const Color4F& clearColor) = 0;
  virtual void endFrame() = 0;

  // The model-view stack; it starts at the identity.
  void pushMatrix() { stack_.push_back(current_); }
  void popMatrix();
  void multiplyMatrix(const AffineTransform& nodeToParent) { current_ = nodeToParent.concat(current_); }
  void loadMatrix(const AffineTransform& m) { current_ = m; }
  const AffineTransform& currentMatrix() const { return current_; }
  size_t matrixDepth() const { return stack_.size(); }

 private:
  AffineTransform current_;
  std::vector<AffineTransform> stack_;
};

}  // namespace engine
