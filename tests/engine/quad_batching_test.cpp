// The quad batcher's rules on the headless GL context: quads in a row with one texture, program and blend
// function share a draw call, anything else starts a new one; and whatever is batched draws the pixels of
// drawing every quad alone, in the same order, before any scissor, render-target switch or read.
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "engine/batching_comparison.h"
#include "engine/gl_state.h"
#include "engine/layer_color.h"
#include "engine/render_fixture.h"
#include "engine/render_texture.h"
#include "engine/shader_program.h"
#include "engine/sprite.h"
#include "engine/sprite_batch_node.h"

namespace {

using engine::Color4B;
using render_testing::nearColor;

constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255};

const char* kVertex = R"(attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() { gl_Position = u_MVPMatrix * a_position; v_color = a_color; v_texCoord = a_texCoord; })";
// The standard drawing, tinted by u_tint.
const char* kTintFragment = R"(precision mediump float;
uniform sampler2D u_texture;
uniform vec4 u_tint;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() { gl_FragColor = texture2D(u_texture, v_texCoord) * v_color * u_tint; })";

std::shared_ptr<engine::ShaderProgram> tintProgram() {
  auto program = engine::ShaderProgram::createStandard("tint", kVertex, kTintFragment);
  if (program) {
    program->use();
    glUniform4f(program->uniformLocation("u_tint"), 1, 1, 1, 1);
  }
  return program;
}

std::shared_ptr<engine::Texture2D> solid(Color4B color) {
  return engine::Texture2D::create(render_testing::solidImage(4, 4, color));
}

// A 16 x 16 point square of the texture centred at (x, y).
std::shared_ptr<engine::Sprite> square(const std::shared_ptr<engine::Texture2D>& texture, float x, float y) {
  auto sprite = engine::Sprite::createWithTexture(texture);
  sprite->setScale(8);  // 4 x 4 pixels are 2 x 2 points
  sprite->setPosition(x, y);
  return sprite;
}

// A sprite that sets its program's u_tint just before it draws, as nodes with custom values do.
class TintedSprite : public engine::Sprite {
 public:
  TintedSprite(std::shared_ptr<engine::ShaderProgram> program, engine::Color4F tint) : tint_(tint) {
    setShaderProgram(std::move(program));
  }
  void draw(engine::Renderer& renderer) override {
    shaderProgram()->use();
    glUniform4f(shaderProgram()->uniformLocation("u_tint"), tint_.r, tint_.g, tint_.b, tint_.a);
    Sprite::draw(renderer);
  }

 private:
  engine::Color4F tint_;
};

class QuadBatching : public render_testing::RenderTest {
 protected:
  // A frame drawn in steps, for scenes that do more between its beginning and end than visit one node.
  void beginFrame() {
    glBindFramebuffer(GL_FRAMEBUFFER, shell::Shell::instance().deviceFramebuffer());
    renderer_.beginFrame({0, 0, 0, 1});
  }
  render_testing::Frame endFrame() {
    renderer_.endFrame();
    engine::Image image;
    const std::vector<uint8_t> read = shell::Shell::instance().readDevicePixels(image.width, image.height);
    image.pixels.assign(read.begin(), read.end());
    return render_testing::Frame(std::move(image), kScale);
  }
};

TEST_F(QuadBatching, CallsFollowChangesOfTextureProgramAndBlend) {
  const auto red = solid(kRed), green = solid(kGreen), blue = solid(kBlue);
  const auto program = tintProgram();
  ASSERT_TRUE(program);
  const struct {
    const char* what;
    std::function<void(engine::Node& root)> build;
    uint64_t calls;
  } cases[] = {
      {"one texture",
       [&](engine::Node& root) {
         for (int i = 0; i < 3; ++i) root.addChild(square(red, 10 + 12.f * i, 20));
       },
       1},
      {"tinted, faded, flipped, turned: still one texture",
       [&](engine::Node& root) {
         auto a = square(red, 10, 20), b = square(red, 30, 20), c = square(red, 50, 20);
         a->setColor({255, 128, 0});
         b->setOpacity(100);
         b->setFlipX(true);
         c->setFlipY(true);
         c->setRotation(30);
         for (const auto& s : {a, b, c}) root.addChild(s);
       },
       1},
      {"texture change",
       [&](engine::Node& root) {
         root.addChild(square(red, 20, 20));
         root.addChild(square(green, 40, 20));
       },
       2},
      {"interleaved textures",
       [&](engine::Node& root) {
         root.addChild(square(red, 14, 20));
         root.addChild(square(green, 26, 24));  // over the red one
         root.addChild(square(red, 38, 28));    // over the green one
         root.addChild(square(green, 50, 32));
       },
       4},
      {"blend change",
       [&](engine::Node& root) {
         root.addChild(square(red, 20, 20));
         auto added = square(green, 28, 20);
         added->setBlendFunc(engine::BlendFunc::additive());
         root.addChild(added);
         root.addChild(square(green, 36, 20));
       },
       3},
      {"program change",
       [&](engine::Node& root) {
         root.addChild(square(red, 20, 20));
         auto custom = square(red, 36, 20);
         custom->setShaderProgram(program);
         root.addChild(custom);
       },
       2},
      {"a colour layer between",
       [&](engine::Node& root) {
         root.addChild(square(red, 20, 20));
         root.addChild(engine::LayerColor::create({0, 0, 255, 160}, 30, 30));
         root.addChild(square(red, 30, 24));
       },
       3},
      {"a sprite batch node joins its neighbours",
       [&](engine::Node& root) {
         root.addChild(square(blue, 10, 20));
         auto batch = engine::SpriteBatchNode::createWithTexture(blue);
         batch->addChild(square(blue, 30, 20));
         batch->addChild(square(blue, 40, 30));
         root.addChild(batch);
         root.addChild(square(blue, 50, 20));
       },
       1},
  };
  for (const auto& c : cases) {
    auto root = engine::Node::create();
    c.build(*root);
    const auto both = render_testing::expectSamePixelsBothWays(*root, {0, 0, 0, 1}, c.what);
    EXPECT_EQ(both.batched.drawCalls, c.calls) << c.what;
  }
}

TEST_F(QuadBatching, InterleavedTexturesKeepTheirDrawingOrder) {
  auto root = engine::Node::create();
  root->addChild(square(solid(kRed), 20, 20));
  root->addChild(square(solid(kGreen), 28, 20));
  root->addChild(square(solid(kRed), 36, 20));
  const auto frame = drawFrame(root);
  EXPECT_EQ(drawCallsLastFrame(), 3u);
  EXPECT_TRUE(nearColor(frame.at(14, 20), kRed));
  EXPECT_TRUE(nearColor(frame.at(25, 20), kGreen));  // green over the first red
  EXPECT_TRUE(nearColor(frame.at(33, 20), kRed));    // the second red over green
}

TEST_F(QuadBatching, UniformsSetBetweenQuadsReachOnlyTheLaterOnes) {
  const auto program = tintProgram();
  ASSERT_TRUE(program);
  const auto white = solid({255, 255, 255, 255});
  const engine::Color4F tints[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
  auto root = engine::Node::create();
  for (int i = 0; i < 3; ++i) {
    auto sprite = std::make_shared<TintedSprite>(program, tints[i]);
    sprite->setTexture(white);
    sprite->setScale(4);
    sprite->setPosition(12 + 20.f * i, 20);
    root->addChild(sprite);
  }
  const auto frame = drawFrame(root);
  EXPECT_EQ(drawCallsLastFrame(), 3u);
  EXPECT_TRUE(nearColor(frame.at(12, 20), kRed));
  EXPECT_TRUE(nearColor(frame.at(32, 20), kGreen));
  EXPECT_TRUE(nearColor(frame.at(52, 20), kBlue));
}

TEST_F(QuadBatching, ScissorAppliesToTheSubtreeOnly) {
  const auto red = solid(kRed), green = solid(kGreen);
  auto root = engine::Node::create();
  root->addChild(square(red, 24, 24));
  // The left half of the green square, in pixels: x 32..48 of its 32..64, all of its height.
  auto clipped = std::make_shared<render_testing::ScissorNode>(std::array<GLint, 4>{32, 32, 16, 32});
  clipped->addChild(square(green, 24, 24));
  root->addChild(clipped);
  root->addChild(square(red, 50, 24));  // after the clip, same texture as the first
  const auto frame = drawFrame(root);
  EXPECT_TRUE(nearColor(frame.at(20, 24), kGreen));
  EXPECT_TRUE(nearColor(frame.at(28, 24), kRed));  // the red square was drawn before the clip began
  EXPECT_TRUE(nearColor(frame.at(50, 24), kRed));  // and the last one after it ended
  EXPECT_TRUE(nearColor(frame.at(24, 10), kBlack));
}

TEST_F(QuadBatching, RenderTextureDrawingDoesNotTakeTheFramesQuads) {
  auto target = engine::RenderTexture::create(64, 48);
  ASSERT_TRUE(target);
  auto queued = square(solid(kRed), 16, 24);
  auto stamp = square(solid(kGreen), 48, 24);
  // A quad is queued for the device framebuffer, then a render texture is drawn into before the frame goes on.
  beginFrame();
  queued->visit(renderer_);
  target->beginWithClear({0, 0, 0, 0});
  stamp->visit(target->renderer());
  // Read while still drawing into it: the stamp is there, the frame's red square is not.
  const auto inside = target->newImage();
  target->end();
  const auto shown = endFrame();
  ASSERT_TRUE(inside);
  const render_testing::Frame image(*inside, kScale);
  EXPECT_TRUE(nearColor(image.at(48, 24), kGreen));
  EXPECT_TRUE(nearColor(image.at(16, 24), {0, 0, 0, 0}));
  EXPECT_TRUE(nearColor(shown.at(16, 24), kRed));
  EXPECT_TRUE(nearColor(shown.at(48, 24), kBlack));
}

TEST_F(QuadBatching, ASpriteShowsItsNewTextureAndATextureDroppedWhileQueuedStillDraws) {
  auto sprite = square(solid(kRed), 24, 24);
  EXPECT_TRUE(nearColor(drawFrame(sprite).at(24, 24), kRed));
  sprite->setTexture(solid(kGreen));
  sprite->setScale(8);
  EXPECT_TRUE(nearColor(drawFrame(sprite).at(24, 24), kGreen));

  // The quad is queued, then its texture goes away before the frame ends.
  beginFrame();
  sprite->visit(renderer_);
  sprite->setTexture(nullptr);
  EXPECT_TRUE(nearColor(endFrame().at(24, 24), kGreen));
}

}  // namespace
