#include "engine/renderer.h"

namespace engine {

void Renderer::popMatrix() {
  // An unbalanced pop would be a bug in a visit; keep the identity rather than read past the stack.
  if (stack_.empty()) {
    current_ = AffineTransform::identity();
    return;
  }
  current_ = stack_.back();
  stack_.pop_back();
}

}  // namespace engine
