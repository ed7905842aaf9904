#pragma once
// Pixel tests on the headless GLES2 context of the shell: a small device of 64 x 48 points at two pixels per
// point, frames drawn by the GL renderer into the device framebuffer and read back.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/gl_renderer.h"
#include "engine/image.h"
#include "engine/node.h"

namespace render_testing {

// The pixels of a frame, rows top to bottom, addressed in points from the bottom-left like the scene.
class Frame {
 public:
  Frame(engine::Image image, float scale) : image_(std::move(image)), scale_(scale) {}
  // The pixel at (x, y) points; pass the centre of a point (10.5, 3.5) to stay clear of edges.
  engine::Color4B at(float x, float y) const;
  const engine::Image& image() const { return image_; }

 private:
  engine::Image image_;
  float scale_;
};

class RenderTest : public ::testing::Test {
 public:
  static constexpr float kWidth = 64, kHeight = 48, kScale = 2;

 protected:
  static void SetUpTestSuite();
  void SetUp() override;

  // Draws one frame of the node (the scene root) over the clear colour and reads the device framebuffer.
  Frame drawFrame(const std::shared_ptr<engine::Node>& node, engine::Color4F clear = {0, 0, 0, 1});
  uint64_t drawCallsLastFrame() const { return renderer_.drawCallsLastFrame(); }
  // One frame drawn into a box (x, y, width, height) of the device framebuffer and scaled to fit it, as a window's
  // frame is drawn into its letterbox; the whole framebuffer read back.
  std::vector<uint8_t> drawLetterboxed(engine::Node& root, const std::array<int, 4>& box, engine::Color4F clear);
  // The scene `make(true)` builds draws the very pixels of the one `make(false)` builds, in `extraCalls` more draw
  // calls; scaled into letterboxes too, where boxes of the scissor have their edges rounded.
  void expectSamePixelsAs(const std::function<std::shared_ptr<engine::Node>(bool)>& make, int extraCalls,
                          const std::string& what);

  engine::GLRenderer renderer_;
};

// Clips its subtree to a box of device pixels, as clipping nodes do.
class ScissorNode : public engine::Node {
 public:
  explicit ScissorNode(std::array<GLint, 4> box) : box_(box) {}
  void visit(engine::Renderer& renderer) override;

 private:
  std::array<GLint, 4> box_;
};

// Colours match within a tolerance per channel (blending and filtering round).
::testing::AssertionResult nearColor(engine::Color4B actual, engine::Color4B expected, int tolerance = 3);

// A solid image of w x h pixels, or one filled by a function of the pixel (x right, y down).
engine::Image solidImage(int width, int height, engine::Color4B color);
template <class Fill>
engine::Image imageOf(int width, int height, Fill fill) {
  engine::Image image = solidImage(width, height, {});
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const engine::Color4B c = fill(x, y);
      uint8_t* p = &image.pixels[(static_cast<size_t>(y) * width + x) * 4];
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
  }
  return image;
}

// A fresh folder for the files a test writes.
std::filesystem::path scratchFolder(const std::string& name);

}  // namespace render_testing
