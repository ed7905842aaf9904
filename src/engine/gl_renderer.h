#pragma once
// The renderer the director draws the running scene with on OpenGL ES 2.0: each frame draws into the
// framebuffer bound when the frame begins, over the director's window size in points at its content scale, with a
// 2D projection whose origin is the bottom-left corner. That framebuffer is the shell's device framebuffer, or
// the window itself, where the frame fills the shell's letterbox (scaled to the window's pixels).
#include <cstdint>

#include "engine/renderer.h"

namespace engine {

class GLRenderer : public Renderer {
 public:
  // Sets the viewport, pixel mapping and projection, clears to the colour, and forgets cached GL state (the
  // shell's blit between frames changes it).
  void beginFrame(const Color4F& clearColor) override;
  // Draws the quads still queued, so the frame is complete for whoever reads or shows it.
  void endFrame() override;

  // The draw calls of the last finished frame.
  uint64_t drawCallsLastFrame() const { return drawCallsLastFrame_; }

 private:
  uint64_t drawCallsAtBegin_ = 0;
  uint64_t drawCallsLastFrame_ = 0;
};

}  // namespace engine
