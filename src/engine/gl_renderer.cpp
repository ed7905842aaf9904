#include "engine/gl_renderer.h"

#include <GLES2/gl2.h>

#include "engine/director.h"
#include "engine/gl_state.h"
#include "engine/quad_batcher.h"

namespace engine {

void GLRenderer::beginFrame(const Color4F& clearColor) {
  gl::invalidateStateCache();
  const Director& director = Director::instance();
  const Size pixels = director.winSizeInPixels();
  glViewport(0, 0, static_cast<GLsizei>(pixels.width), static_cast<GLsizei>(pixels.height));
  gl::setProjection(gl::orthographic(director.winSize()));
  loadMatrix(AffineTransform::identity());
  glClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
  glClear(GL_COLOR_BUFFER_BIT);
  gl::blendFunc(BlendFunc::premultiplied());
  drawCallsAtBegin_ = gl::drawCallCount();
}

void GLRenderer::endFrame() {
  gl::flushQuads();
  drawCallsLastFrame_ = gl::drawCallCount() - drawCallsAtBegin_;
}

}  // namespace engine
