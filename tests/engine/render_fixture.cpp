/*
 * Supplies the pixel-test fixture. It opens one headless GLES2 context per suite, skips each test
 * when there is none, draws a node tree into the device framebuffer, and reads it back as a Frame.
 * expectSamePixelsAs builds a scene two ways and requires identical pixels, both full frame and
 * drawn through odd letterbox viewports. Small helpers clip a subtree, compare colours within a
 * tolerance, fill images and prepare scratch folders.
 */
#include "engine/render_fixture.h"

#include <cmath>

#include "engine/director.h"
#include "engine/gl_state.h"
#include "engine/shader_cache.h"
#include "os/paths.h"
#include "shell/shell.h"

namespace render_testing {

engine::Color4B Frame::at(float x, float y) const {
  const int px = static_cast<int>(std::floor(x * scale_));
  // Rows are stored top to bottom but y counts from the bottom. For a 96-row image, y = 10.5 gives
  // floor(21) = 21 and row 96 - 1 - 21 = 74. Points outside the image read as transparent black.
  const int row = image_.height - 1 - static_cast<int>(std::floor(y * scale_));
  if (px < 0 || px >= image_.width || row < 0 || row >= image_.height) return {0, 0, 0, 0};
  const uint8_t* p = &image_.pixels[(static_cast<size_t>(row) * image_.width + px) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void RenderTest::SetUpTestSuite() {
  const os::DeviceProfile device{"test", false, kWidth, kHeight, kScale};
  // A failure here only marks the suite; SetUp then skips each test that finds no context.
  ASSERT_TRUE(shell::Shell::instance().openHeadless(device)) << "no headless GLES2 context";
}

void RenderTest::SetUp() {
  if (!shell::Shell::instance().hasGLContext()) GTEST_SKIP() << "no GL context";
  glBindFramebuffer(GL_FRAMEBUFFER, shell::Shell::instance().deviceFramebuffer());
}

Frame RenderTest::drawFrame(const std::shared_ptr<engine::Node>& node, engine::Color4F clear) {
  // Rebinds the device framebuffer so a render texture left bound earlier cannot receive the
  // frame. A null node yields just the clear colour.
  glBindFramebuffer(GL_FRAMEBUFFER, shell::Shell::instance().deviceFramebuffer());
  renderer_.beginFrame(clear);
  if (node) node->visit(renderer_);
  renderer_.endFrame();
  engine::Image image;
  const std::vector<uint8_t> read = shell::Shell::instance().readDevicePixels(image.width, image.height);
  image.pixels.assign(read.begin(), read.end());
  image.premultiplied = true;
  return Frame(std::move(image), kScale);
}

std::vector<uint8_t> RenderTest::drawLetterboxed(engine::Node& root, const std::array<int, 4>& box,
                                                 engine::Color4F clear) {
  glBindFramebuffer(GL_FRAMEBUFFER, shell::Shell::instance().deviceFramebuffer());
  renderer_.beginFrame(clear);
  glViewport(box[0], box[1], box[2], box[3]);
  // Maps device pixels into the box: the origin moves to the box corner and the scale is box size
  // over the device's 128 x 96 pixels. For a width of 101 that is 101 / 128 ≈ 0.79.
  engine::gl::setPixelMapping({static_cast<float>(box[0]), static_cast<float>(box[1]), box[2] / (kWidth * kScale),
                               box[3] / (kHeight * kScale)});
  root.visit(renderer_);
  renderer_.endFrame();
  // Resets the mapping so later frames draw unscaled; the width and height filled in below are not
  // used.
  engine::gl::setPixelMapping({});
  int width = 0, height = 0;
  return shell::Shell::instance().readDevicePixels(width, height);
}

void RenderTest::expectSamePixelsAs(const std::function<std::shared_ptr<engine::Node>(bool)>& make, int extraCalls,
                                    const std::string& what) {
  const auto plain = drawFrame(make(false));
  // Read right after each frame, since the next drawFrame overwrites the count.
  const uint64_t plainCalls = drawCallsLastFrame();
  const auto changed = drawFrame(make(true));
  EXPECT_EQ(changed.image().pixels, plain.image().pixels) << what;
  EXPECT_EQ(drawCallsLastFrame(), plainCalls + extraCalls) << what;
  for (const std::array<int, 4>& box :
       {std::array<int, 4>{3, 5, 101, 73}, std::array<int, 4>{0, 7, 127, 89}, std::array<int, 4>{2, 1, 150, 112}}) {
    EXPECT_EQ(drawLetterboxed(*make(true), box, {0.1f, 0.1f, 0.4f, 1}),
              drawLetterboxed(*make(false), box, {0.1f, 0.1f, 0.4f, 1}))
        << what << " in " << box[2] << " x " << box[3];
  }
}

void ScissorNode::visit(engine::Renderer& renderer) {
  // Scissoring is switched on only around this subtree's visit and switched off after, so later
  // siblings draw unclipped.
  engine::gl::setScissorTest(true);
  engine::gl::scissor(box_[0], box_[1], box_[2], box_[3]);
  Node::visit(renderer);
  engine::gl::setScissorTest(false);
}

::testing::AssertionResult nearColor(engine::Color4B actual, engine::Color4B expected, int tolerance) {
  // Channels are subtracted as int, so differences can go negative instead of wrapping as unsigned
  // bytes would.
  const int d[4] = {actual.r - expected.r, actual.g - expected.g, actual.b - expected.b, actual.a - expected.a};
  for (int v : d) {
    if (std::abs(v) > tolerance) {
      return ::testing::AssertionFailure()
             << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ", " << int(actual.a)
             << "), expected (" << int(expected.r) << ", " << int(expected.g) << ", " << int(expected.b) << ", "
             << int(expected.a) << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

engine::Image solidImage(int width, int height, engine::Color4B color) {
  engine::Image image;
  image.width = width;
  image.height = height;
  // Widening to size_t before multiplying keeps width * height * 4 from overflowing int.
  image.pixels.resize(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < image.pixels.size(); i += 4) {
    image.pixels[i] = color.r, image.pixels[i + 1] = color.g, image.pixels[i + 2] = color.b;
    image.pixels[i + 3] = color.a;
  }
  return image;
}

std::filesystem::path scratchFolder(const std::string& name) {
  const std::filesystem::path folder = os::Paths::dataDir() / "scratch" / name;
  // Clearing any earlier contents means each run starts with an empty folder.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace render_testing
