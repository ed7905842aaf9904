// Render textures: transparent when made, drawn into between begin and end, read back, shown by their sprite,
// and always binding back the framebuffer that was current.
#include "engine/render_texture.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/layer_color.h"
#include "engine/render_fixture.h"
#include "engine/sprite.h"
#include "os/files.h"
#include "shell/shell.h"
#include "support/log_capture.h"

namespace {

using engine::Color4B;
using render_testing::nearColor;

class RenderTextureTest : public render_testing::RenderTest {};

Color4B pixel(const engine::Image& image, int x, int y) {
  const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

TEST_F(RenderTextureTest, StartsTransparentAndReadsBackWhatWasDrawn) {
  auto target = engine::RenderTexture::create(10, 6);
  ASSERT_TRUE(target);
  const auto blank = target->newImage();
  ASSERT_TRUE(blank);
  EXPECT_EQ(blank->width, 20);
  EXPECT_EQ(blank->height, 12);
  EXPECT_TRUE(std::all_of(blank->pixels.begin(), blank->pixels.end(), [](uint8_t v) { return v == 0; }));

  // A green square in the target's lower-left corner, 4 x 2 points.
  auto square = engine::LayerColor::create({0, 255, 0, 255}, 4, 2);
  target->begin();
  square->visit(target->renderer());
  target->end();
  const auto image = target->newImage();
  ASSERT_TRUE(image);
  // Rows top to bottom: the square is in the bottom rows.
  EXPECT_TRUE(nearColor(pixel(*image, 1, 11), {0, 255, 0, 255}));
  EXPECT_TRUE(nearColor(pixel(*image, 7, 8), {0, 255, 0, 255}));
  EXPECT_TRUE(nearColor(pixel(*image, 8, 11), {0, 0, 0, 0}));
  EXPECT_TRUE(nearColor(pixel(*image, 1, 7), {0, 0, 0, 0}));

  target->clear({0.5f, 0, 0, 0.5f});
  EXPECT_TRUE(nearColor(pixel(*target->newImage(), 1, 11), {128, 0, 0, 128}, 1));
}

TEST_F(RenderTextureTest, EndBindsBackTheFramebufferOfBegin) {
  auto outer = engine::RenderTexture::create(8, 8);
  auto inner = engine::RenderTexture::create(4, 4);
  ASSERT_TRUE(outer && inner);
  const GLint device = static_cast<GLint>(shell::Shell::instance().deviceFramebuffer());
  ASSERT_NE(device, 0);
  GLint bound = -1, viewport[4] = {};
  outer->begin();
  GLint outerBinding = -1;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &outerBinding);
  inner->begin();
  inner->end();
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  EXPECT_EQ(bound, outerBinding);
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], 16);
  outer->end();
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  EXPECT_EQ(bound, device);
}

TEST_F(RenderTextureTest, ItsSpriteShowsTheImageUpright) {
  auto target = engine::RenderTexture::create(8, 8);
  ASSERT_TRUE(target);
  auto top = engine::LayerColor::create({255, 0, 0, 255}, 8, 4);
  top->setPosition(0, 4);
  target->beginWithClear({0, 0, 1, 1});
  top->visit(target->renderer());
  target->end();

  auto sprite = engine::Sprite::createWithTexture(target->sprite()->texture());
  sprite->setFlipY(true);
  sprite->setPosition(20, 20);
  const auto frame = drawFrame(sprite);
  EXPECT_TRUE(nearColor(frame.at(20, 22), {255, 0, 0, 255}));
  EXPECT_TRUE(nearColor(frame.at(20, 18), {0, 0, 255, 255}));

  // The render texture as a node draws its sprite centred on its position.
  target->setPosition(40, 20);
  const auto asNode = drawFrame(target);
  EXPECT_TRUE(nearColor(asNode.at(40, 22), {255, 0, 0, 255}));
  EXPECT_TRUE(nearColor(asNode.at(40, 18), {0, 0, 255, 255}));
  EXPECT_TRUE(nearColor(asNode.at(35.5f, 18), {0, 0, 0, 255}));
}

TEST_F(RenderTextureTest, SavesAPngThatLoadsBackTheSame) {
  auto target = engine::RenderTexture::create(3, 2);
  ASSERT_TRUE(target);
  target->clear({0, 0.5f, 0, 0.5f});
  const auto file = render_testing::scratchFolder("rt") / "out.png";
  ASSERT_TRUE(target->saveToFile(file));
  const auto bytes = os::readFile(file);
  ASSERT_TRUE(bytes);
  const auto decoded = engine::decodePNG(*bytes, "out.png");
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width, 6);
  EXPECT_TRUE(nearColor(pixel(*decoded, 5, 3), {0, 255, 0, 128}, 2));  // stored with straight alpha
}

TEST_F(RenderTextureTest, EmptySizeIsRefusedWithALogLine) {
  testing_support::LogCapture log;
  EXPECT_FALSE(engine::RenderTexture::create(0, 5));
  EXPECT_FALSE(engine::RenderTexture::create(100000, 5));
  EXPECT_EQ(log.lines().size(), 2u);
}

// A window's frame is drawn straight into its letterbox, scaled: scissor boxes, given in device pixels, land on the
// window pixels they cover, while a render texture drawn into meanwhile keeps its own pixels, one to one.
TEST_F(RenderTextureTest, ScissorBoxesFollowTheLetterboxButNotIntoARenderTexture) {
  const engine::gl::PixelMapping letterbox{10, 20, 0.5f, 0.5f};
  auto scissorBox = [] {
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    return std::vector<GLint>(box, box + 4);
  };
  engine::gl::setPixelMapping(letterbox);
  engine::gl::scissor(4, 6, 100, 50);
  EXPECT_EQ(scissorBox(), (std::vector<GLint>{12, 23, 50, 25}));

  auto target = engine::RenderTexture::create(8, 8);
  ASSERT_TRUE(target);
  target->begin();
  engine::gl::scissor(4, 6, 100, 50);
  EXPECT_EQ(scissorBox(), (std::vector<GLint>{4, 6, 100, 50}));
  target->end();
  EXPECT_EQ(engine::gl::pixelMapping(), letterbox);
  engine::gl::setPixelMapping({});
}

}  // namespace
