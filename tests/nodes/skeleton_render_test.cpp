// Skeletons drawn on the shell's headless GLES2 context and read back.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/director.h"
#include "engine/gl_probe.h"
#include "engine/gl_renderer.h"
#include "engine/image.h"
#include "engine/quad_batcher.h"
#include "engine/shader_cache.h"
#include "nodes/shader_animation.h"
#include "os/files.h"
#include "shell/shell.h"
#include "skeleton_glue_support.h"

namespace {

constexpr float kWidth = 160, kHeight = 160, kScale = 2;

class SkeletonRenderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    shell::Shell::instance().openHeadless({"skeleton-test", false, kWidth, kHeight, kScale});
  }
  void SetUp() override {
    if (!shell::Shell::instance().hasGLContext()) GTEST_SKIP() << "no headless GLES2 context";
    skeleton_glue::registerTestFrames();
  }

  // Draws the node alone over black and reads the frame back.
  engine::Image draw(const std::shared_ptr<engine::Node>& node) {
    glBindFramebuffer(GL_FRAMEBUFFER, shell::Shell::instance().deviceFramebuffer());
    renderer_.beginFrame({0, 0, 0, 1});
    node->visit(renderer_);
    renderer_.endFrame();
    engine::Image image;
    const std::vector<uint8_t> read = shell::Shell::instance().readDevicePixels(image.width, image.height);
    image.pixels.assign(read.begin(), read.end());
    image.premultiplied = true;
    return image;
  }
  // The pixel at (x, y) in points from the bottom left.
  static engine::Color4B at(const engine::Image& image, float x, float y) {
    const int column = static_cast<int>(x * kScale);
    const int row = image.height - 1 - static_cast<int>(y * kScale);
    const uint8_t* p = &image.pixels[(static_cast<size_t>(row) * image.width + column) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  uint64_t drawCalls() const { return renderer_.drawCallsLastFrame(); }

  engine::GLRenderer renderer_;
};

::testing::AssertionResult near(engine::Color4B actual, engine::Color4B expected, int tolerance = 4) {
  const int d[3] = {actual.r - expected.r, actual.g - expected.g, actual.b - expected.b};
  for (int v : d) {
    if (std::abs(v) > tolerance) {
      return ::testing::AssertionFailure()
             << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << "), expected ("
             << int(expected.r) << ", " << int(expected.g) << ", " << int(expected.b) << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

std::shared_ptr<engine::ShaderProgram> overdriveProgram() {
  const std::filesystem::path folder = std::filesystem::path(ZORPA_SOURCE_DIR) / "resources" / "Shaders";
  const auto vertex = os::readFile(folder / "overdrive.vsh");
  const auto fragment = os::readFile(folder / "overdrive.fsh");
  if (!vertex || !fragment) return nullptr;
  return engine::ShaderProgram::createStandard("overdrive", *vertex, *fragment);
}

}  // namespace

TEST_F(SkeletonRenderTest, SlotsDrawInSetupOrderInOneCallPerAtlas) {
  auto node = nodes::SkeletonAnimationNode::skeletonWithFile(skeleton_glue::fixture("layers.json"), 1);
  ASSERT_TRUE(node);
  node->setPosition(80, 80);
  node->setAnimation(0, "flip", false);
  node->update(0);
  // The animation put "under" last in the draw order; the setup order still decides.
  ASSERT_EQ(node->skeleton().drawOrder().back()->data().name, "under");
  engine::Image frame = draw(node);
  EXPECT_TRUE(near(at(frame, 80, 80), {0, 0, 255, 255}));
  EXPECT_TRUE(near(at(frame, 95, 80), {0, 0, 0, 255}));  // outside the 20 x 20 quads
  EXPECT_EQ(drawCalls(), 1u);                            // both frames come from one atlas

  // Node opacity and colour tint every quad (premultiplied): half blue over half red over black.
  node->setOpacity(128);
  frame = draw(node);
  EXPECT_TRUE(near(at(frame, 80, 80), {64, 0, 128, 255}));
  node->setOpacity(255);
  node->setColor({255, 255, 0});
  frame = draw(node);
  EXPECT_TRUE(near(at(frame, 80, 80), {0, 0, 0, 255}));
}

TEST_F(SkeletonRenderTest, FramesShowTheRightWayRoundPlainAndRotated) {
  auto node = nodes::SkeletonNode::skeletonWithFile(skeleton_glue::fixture("figure.json"), 0.5f);
  ASSERT_TRUE(node);
  node->setPosition(80, 10);
  const engine::Image frame = draw(node);
  // Body: 40 x 80 points around (80, 70); its image's top rows are dark.
  EXPECT_TRUE(near(at(frame, 80, 50), {240, 140, 40, 255}));
  EXPECT_TRUE(near(at(frame, 65, 108.5f), {120, 50, 0, 255}));
  // Badge over the body (setup order), 24 x 24 around (80, 80).
  EXPECT_TRUE(near(at(frame, 80, 80), {40, 80, 230, 255}));
  // Hand, from a frame stored rotated: from x 95 to 145 at y 95, its fist at the far end.
  EXPECT_TRUE(near(at(frame, 100, 95), {40, 170, 60, 255}));
  EXPECT_TRUE(near(at(frame, 142, 95), {250, 220, 0, 255}));
  EXPECT_EQ(drawCalls(), 1u);

  // The three quads drawn one by one, each in its node's space, give the same pixels.
  engine::gl::setQuadBatching(false);
  const engine::Image alone = draw(node);
  engine::gl::setQuadBatching(true);
  EXPECT_EQ(drawCalls(), 3u);
  EXPECT_EQ(alone.pixels, frame.pixels);
}

TEST_F(SkeletonRenderTest, TwoAnimationsAnimateFromAtlasFrames) {
  auto node = nodes::SkeletonAnimationNode::skeletonWithFile(skeleton_glue::fixture("figure.json"), 0.5f);
  ASSERT_TRUE(node);
  node->setPosition(80, 10);
  const std::filesystem::path out = std::filesystem::current_path() / "skeleton-frames";
  std::filesystem::create_directories(out);

  node->setAnimation(0, "wave", true);
  node->update(0);
  node->update(0.5f);  // arm raised 60 degrees
  const engine::Image wave = draw(node);
  ASSERT_TRUE(engine::writePNG(wave, out / "wave.png"));
  // The raised hand is above the shoulder, no longer level with it.
  EXPECT_TRUE(near(at(wave, 120, 95), {0, 0, 0, 255}));
  EXPECT_TRUE(near(at(wave, 110, 121), {40, 170, 60, 255}));

  node->setAnimation(0, "jump", false);
  node->update(0);
  node->update(0.25f);  // the top of the jump: 40 points up, leaning, badge faded
  const engine::Image jump = draw(node);
  ASSERT_TRUE(engine::writePNG(jump, out / "jump.png"));
  EXPECT_TRUE(near(at(jump, 80, 35), {0, 0, 0, 255}));        // the body has left the ground
  EXPECT_TRUE(near(at(jump, 70, 138), {240, 140, 40, 255}));  // and risen
  EXPECT_EQ(drawCalls(), 1u);
}

TEST_F(SkeletonRenderTest, ShaderAnimationFeedsItsValuesOneFrameLate) {
  auto program = overdriveProgram();
  ASSERT_TRUE(program);
  auto plain = nodes::SkeletonAnimationNode::skeletonWithFile(skeleton_glue::fixture("layers.json"), 1);
  auto node = nodes::ShaderAnimation::skeletonWithFile(skeleton_glue::fixture("layers.json"), 1);
  ASSERT_TRUE(plain && node);
  plain->setPosition(80, 80);
  node->setPosition(80, 80);
  // Before custom drawing it draws like a plain animated skeleton.
  EXPECT_EQ(draw(node).pixels, draw(plain).pixels);

  node->setShaderProgram(program);
  node->enableCustomValueShader();
  node->setValue4x(1);
  node->setValue4y(1);
  node->setValue4z(0.5f);
  EXPECT_TRUE(near(at(draw(node), 80, 80), {0, 0, 128, 255}));  // a fresh program never draws with zeros
  node->setValue4z(1);
  EXPECT_TRUE(near(at(draw(node), 80, 80), {0, 0, 128, 255}));  // the new value shows a frame later
  EXPECT_TRUE(near(at(draw(node), 80, 80), {0, 0, 255, 255}));

  // No mask: unit 1 is never touched and unit 0 stays active.
  EXPECT_EQ(render_testing::textureOnUnit1(), 0);
  EXPECT_EQ(render_testing::activeTextureUnit(), GL_TEXTURE0);
  // A mask binds on unit 1, and unit 0 is active again afterwards, so later draws still bind correctly.
  auto mask = skeleton_glue::registerTestFrames();
  node->setMask(mask);
  draw(node);
  EXPECT_EQ(render_testing::textureOnUnit1(), static_cast<GLint>(mask->name()));
  EXPECT_EQ(render_testing::activeTextureUnit(), GL_TEXTURE0);
  EXPECT_TRUE(near(at(draw(plain), 80, 80), {0, 0, 255, 255}));
}
