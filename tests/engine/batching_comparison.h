#pragma once
// A scene drawn twice into the shell's device framebuffer: quads batched, and every quad alone in its node's
// space (the GL applying the model-view). Batching must change the number of draw calls and nothing else.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/gl_renderer.h"
#include "engine/node.h"
#include "engine/quad_batcher.h"
#include "shell/shell.h"

namespace render_testing {

struct Drawing {
  std::vector<uint8_t> pixels;
  uint64_t drawCalls = 0;
};

// One frame of the root as it stands (nothing is stepped), read back; batching is on again afterwards.
inline Drawing drawDevice(engine::Node& root, engine::Color4F clear, bool batched) {
  engine::gl::setQuadBatching(batched);
  engine::GLRenderer renderer;
  glBindFramebuffer(GL_FRAMEBUFFER, shell::Shell::instance().deviceFramebuffer());
  renderer.beginFrame(clear);
  root.visit(renderer);
  renderer.endFrame();
  engine::gl::setQuadBatching(true);
  Drawing drawing;
  int width = 0, height = 0;
  drawing.pixels = shell::Shell::instance().readDevicePixels(width, height);
  drawing.drawCalls = renderer.drawCallsLastFrame();
  return drawing;
}

struct BothWays {
  Drawing alone, batched;
};

// Draws the root both ways and expects the same pixels, something drawn, and no more calls batched.
inline BothWays expectSamePixelsBothWays(engine::Node& root, engine::Color4F clear, const char* what) {
  BothWays both{drawDevice(root, clear, false), drawDevice(root, clear, true)};
  const auto& a = both.alone.pixels;
  const auto& b = both.batched.pixels;
  EXPECT_FALSE(a.empty()) << what;
  EXPECT_EQ(a.size(), b.size()) << what;
  size_t differing = 0;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) differing += a[i] != b[i];
  EXPECT_EQ(differing, 0u) << what << ": colour channels that differ";
  EXPECT_LE(both.batched.drawCalls, both.alone.drawCalls) << what;
  return both;
}

}  // namespace render_testing
