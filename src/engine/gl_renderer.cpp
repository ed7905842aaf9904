/*
 * Starts and ends each frame of the GL renderer. beginFrame forgets cached GL state, aims the
 * viewport and pixel mapping at the window's letterbox or at the whole device size, sets the
 * projection and clears. endFrame flushes queued quads and takes the frame's draw calls as the
 * difference of the running counter.
 */
#include "engine/gl_renderer.h"

#include <GLES2/gl2.h>

#include "engine/director.h"
#include "engine/gl_state.h"
#include "engine/quad_batcher.h"
#include "shell/shell.h"

namespace engine {

void GLRenderer::beginFrame(const Color4F& clearColor) {
  gl::invalidateStateCache();
  const Director& director = Director::instance();
  const Size pixels = director.winSizeInPixels();
  const std::optional<shell::FrameBox> box = shell::Shell::instance().windowFrameBox();
  if (box) {
    glViewport(box->x, box->y, box->width, box->height);
    // Example: a 400x300 device image in an 800x600 letterbox at (100, 0) gives the mapping {100,
    // 0, 2, 2}.
    gl::setPixelMapping({static_cast<float>(box->x), static_cast<float>(box->y), box->width / pixels.width,
                         box->height / pixels.height});
  } else {
    glViewport(0, 0, static_cast<GLsizei>(pixels.width), static_cast<GLsizei>(pixels.height));
    gl::setPixelMapping({});
  }
  gl::setProjection(gl::orthographic(director.winSize()));
  loadMatrix(AffineTransform::identity());
  glClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
  // In a window only the letterbox is the frame's.
  if (box) {
    // The box is in device pixels and scissor() carries it through the mapping just set, so the
    // clear reaches only the letterbox.
    gl::setScissorTest(true);
    gl::scissor(0, 0, static_cast<GLsizei>(pixels.width), static_cast<GLsizei>(pixels.height));
  }
  glClear(GL_COLOR_BUFFER_BIT);
  if (box) gl::setScissorTest(false);
  gl::blendFunc(BlendFunc::premultiplied());
  drawCallsAtBegin_ = gl::drawCallCount();
}

void GLRenderer::endFrame() {
  // Flushing before reading the counter counts the last queued quads in this frame.
  gl::flushQuads();
  drawCallsLastFrame_ = gl::drawCallCount() - drawCallsAtBegin_;
}

}  // namespace engine
