#pragma once
// Reads of the GL texture-unit state, for tests that check what a node leaves bound behind it.
#include <GLES2/gl2.h>

namespace render_testing {

inline GLint activeTextureUnit() {
  GLint unit = 0;
  glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
  return unit;
}

// The texture bound on unit 1, leaving the active unit as it was.
inline GLint textureOnUnit1() {
  const GLint active = activeTextureUnit();
  glActiveTexture(GL_TEXTURE1);
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  glActiveTexture(active);
  return bound;
}

}  // namespace render_testing
