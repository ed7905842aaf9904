// Widgets drawn on the shell's headless GLES2 context (64 x 48 points at two pixels a point) and read back: the
// clipping node's and the items scroller's scissor boxes, and the shader sprite's custom values and mask.
#include <gtest/gtest.h>

#include "engine/gl_probe.h"
#include "engine/layer_color.h"
#include "engine/render_fixture.h"
#include "engine/shader_program.h"
#include "engine/sprite.h"
#include "framework/widgets/clipping_node.h"
#include "framework/widgets/items_scroller.h"
#include "framework/widgets/shader_sprite.h"

namespace {

using render_testing::nearColor;

constexpr engine::Color4B kBlack{0, 0, 0, 255};
constexpr engine::Color4B kRed{255, 0, 0, 255};
constexpr engine::Color4B kGreen{0, 255, 0, 255};
constexpr engine::Color4B kBlue{0, 0, 255, 255};

class WidgetRenderTest : public render_testing::RenderTest {};

// A clipping node at (4, 6) in a parent at (2, 3), clipping to (10, 5, 20, 10): on screen (16, 14) to (36, 24).
struct ClippedScene {
  // Building the chain in the constructor puts the clip's origin at (2 + 4, 3 + 6) = (6, 9), so
  // its rectangle starts at (16, 14) on screen. The red layer covers the whole 64 x 48 screen, so
  // only the clip can keep it off any pixel.
  ClippedScene() {
    root->addChild(parent);
    parent->setPosition(2, 3);
    parent->addChild(clip);
    clip->setPosition(4, 6);
    clip->addChild(engine::LayerColor::create(kRed, 64, 48));
  }
  std::shared_ptr<engine::Node> root = engine::Node::create();
  std::shared_ptr<engine::Node> parent = engine::Node::create();
  std::shared_ptr<framework::widgets::ClippingNode> clip =
      framework::widgets::ClippingNode::clippingNodeWithRect({10, 5, 20, 10});
};

TEST_F(WidgetRenderTest, ClippingNodeDrawsItsSubtreeInsideItsRectangleOnly) {
  ClippedScene scene;
  // The content size takes the rectangle's size and ignores its origin.
  EXPECT_EQ(scene.clip->contentSize(), (engine::Size{20, 10}));
  // The pixel region is the local rectangle doubled at two pixels a point (10 * 2 = 20, 5 * 2 =
  // 10). Neither node's position goes into it.
  EXPECT_EQ(scene.clip->clippingRegionInPixels(), (engine::Rect{20, 10, 40, 20}));
  const render_testing::Frame frame = drawFrame(scene.root);
  // Each sample sits half a point inside a corner of (16, 14) to (36, 24), so it lands on a pixel
  // fully inside the box.
  EXPECT_TRUE(nearColor(frame.at(16.5f, 14.5f), kRed));
  EXPECT_TRUE(nearColor(frame.at(35.5f, 23.5f), kRed));
  // Each point sits half a point past one edge of the box, so only clipping can leave it black.
  for (const engine::Point outside : {engine::Point{15.5f, 15}, {36.5f, 15}, {20, 13.5f}, {20, 24.5f}}) {
    EXPECT_TRUE(nearColor(frame.at(outside.x, outside.y), kBlack)) << outside.x << ", " << outside.y;
  }

  // What is drawn after the clipping node is not clipped.
  scene.root->addChild(engine::LayerColor::create(kBlue, 64, 48), 1);
  // The blue layer has z-order 1 and is drawn after the clip. If the scissor stayed on, (5, 5)
  // would stay black.
  EXPECT_TRUE(nearColor(drawFrame(scene.root).at(5, 5), kBlue));
}

TEST_F(WidgetRenderTest, ClipRectangleFollowsTheNodesScaleAndItsPlaceButNotItsParentsScale) {
  // Each case changes one fresh scene and gives the box on screen where red must then show.
  struct Case {
    const char* name;
    void (*change)(ClippedScene&);
    engine::Rect box;  // points on screen
  } cases[] = {
      {"own scale 2", [](ClippedScene& s) { s.clip->setScale(2); }, {26, 19, 40, 20}},
      {"parent moved", [](ClippedScene& s) { s.parent->setPosition(12, 3); }, {26, 14, 20, 10}},
      {"parent scaled", [](ClippedScene& s) { s.parent->setScale(2); }, {20, 20, 20, 10}},
      {"scale x alone", [](ClippedScene& s) { s.clip->setScaleX(2); }, {16, 14, 20, 10}},
  };
  // Every case builds its own scene, so no change carries into the next case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClippedScene scene;
    // The own-scale case shows the worked numbers. The origin is 6 + 10 * 2 = 26 and 9 + 5 * 2 =
    // 19, the size doubles to 40 x 20, and the right edge at 66 falls past the screen. Scaling the
    // parent instead moves the box to (20, 20) but keeps its size at 20 x 10.
    c.change(scene);
    const render_testing::Frame frame = drawFrame(scene.root);
    const engine::Rect& b = c.box;
    EXPECT_TRUE(nearColor(frame.at(b.minX() + 0.5f, b.minY() + 0.5f), kRed));
    // The right edge is capped at the screen's 64 points, because the own-scale box reaches past
    // it.
    EXPECT_TRUE(nearColor(frame.at(std::min(b.maxX(), 64.0f) - 0.5f, b.maxY() - 0.5f), kRed));
    // No sample is taken past the right edge, because that edge can lie off screen.
    EXPECT_TRUE(nearColor(frame.at(b.minX() - 0.5f, b.midY()), kBlack));
    EXPECT_TRUE(nearColor(frame.at(b.midX(), b.maxY() + 0.5f), kBlack));
    EXPECT_TRUE(nearColor(frame.at(b.midX(), b.minY() - 0.5f), kBlack));
  }
}

// Three 20 x 10 items go in a row inside a 30 x 10 window at (10, 10). Red fills 10 to 30 and
// green starts at 30, so clipping cuts green at 40.
TEST_F(WidgetRenderTest, ItemsScrollerShowsOnlyWhatIsInsideItsWindow) {
  std::vector<std::shared_ptr<engine::Node>> items;
  for (const engine::Color4B color : {kRed, kGreen, kBlue}) items.push_back(engine::LayerColor::create(color, 20, 10));
  auto scroller = framework::widgets::ItemsScroller::itemsScrollerWithItems(
      items, framework::widgets::ItemsScroller::Horizontal, {10, 10, 30, 10});
  auto root = engine::Node::create();
  root->addChild(scroller);
  const render_testing::Frame frame = drawFrame(root);
  EXPECT_TRUE(nearColor(frame.at(10.5f, 10.5f), kRed));
  EXPECT_TRUE(nearColor(frame.at(39.5f, 19.5f), kGreen));
  // Point (40.5, 15) is green cut by the window. Point (55, 15) lies where blue would start at 50.
  for (const engine::Point outside : {engine::Point{40.5f, 15}, {55, 15}, {20, 9.5f}, {20, 20.5f}, {9.5f, 15}}) {
    EXPECT_TRUE(nearColor(frame.at(outside.x, outside.y), kBlack)) << outside.x << ", " << outside.y;
  }
}

// The vertex shader feeds the texture coordinate to both samplers, so the mask is read at the same
// place as the sprite's texture.
constexpr const char* kVertexShader = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
  gl_Position = u_MVPMatrix * a_position;
  v_color = a_color;
  v_texCoord = a_texCoord;
}
)";

// Value 4 tints, values 1 to 3 add to red, green and blue, and the mask's alpha (unit 1) scales the result.
constexpr const char* kFullFragmentShader = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
uniform sampler2D u_mask;
uniform vec2 u_customValue1;
uniform vec2 u_customValue2;
uniform vec2 u_customValue3;
uniform vec3 u_customValue4;
void main() {
  vec4 color = texture2D(u_texture, v_texCoord) * v_color;
  vec3 rgb = color.rgb * u_customValue4 + vec3(u_customValue1.x, u_customValue2.y, u_customValue3.x);
  gl_FragColor = vec4(rgb, 1.0) * texture2D(u_mask, v_texCoord).a;
}
)";

// Declares neither the mask nor value 3.
constexpr const char* kPartialFragmentShader = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
uniform vec2 u_customValue1;
uniform vec2 u_customValue2;
uniform vec3 u_customValue4;
void main() {
  vec4 color = texture2D(u_texture, v_texCoord) * v_color;
  gl_FragColor = vec4(color.rgb * u_customValue4 + vec3(u_customValue1.x, u_customValue2.y, 0.0), 1.0);
}
)";

// A white texture of 4 x 4 points shown 16 x 16 around (32, 24).
template <class SpriteClass>
std::shared_ptr<SpriteClass> whiteSquare(const std::shared_ptr<engine::Texture2D>& texture) {
  auto sprite = SpriteClass::createWithTexture(texture);
  sprite->setPosition(32, 24);
  sprite->setScale(4);
  return sprite;
}

// The texture is 8 x 8 pixels, which is 4 x 4 points at two pixels a point.
TEST_F(WidgetRenderTest, ShaderSpriteFeedsItsValuesAndMaskAfterItsOwnDraw) {
  auto white = engine::Texture2D::create(render_testing::solidImage(8, 8, {255, 255, 255, 255}));
  auto plain = whiteSquare<engine::Sprite>(white);
  auto sprite = whiteSquare<framework::widgets::ShaderSprite>(white);
  // Before custom drawing it draws like a plain sprite.
  EXPECT_EQ(drawFrame(sprite).image().pixels, drawFrame(plain).image().pixels);

  auto program = engine::ShaderProgram::createStandard("shader-sprite-test", kVertexShader, kFullFragmentShader);
  ASSERT_TRUE(program);
  sprite->setShaderProgram(program);
  // Value 4y is never set, and the expected green of 64 shows that it stays at zero.
  sprite->setValue4x(0.5f);
  sprite->setValue4z(0.5f);
  sprite->setValue1x(0.25f);
  sprite->setValue2y(0.25f);
  sprite->setValue3x(0.25f);
  sprite->enableCustomValueShader();
  // Red is 1 * 0.5 + 0.25 = 0.75, which is 191. Green is 1 * 0 + 0.25, which is 64. Blue is 0.5 +
  // 0.25, which is 191. The values show on the very first draw with the program.
  EXPECT_TRUE(nearColor(drawFrame(sprite).at(32, 24), {191, 64, 191, 255})) << "a fresh program never draws zeros";
  sprite->setValue4x(1);
  sprite->setValue4y(1);
  sprite->setValue4z(1);
  sprite->setValue1x(0);
  sprite->setValue2y(0);
  sprite->setValue3x(0);
  // The frame drawn right after the change still shows the old values. Only the next frame gives 1
  // * 1 + 0, which is white.
  EXPECT_TRUE(nearColor(drawFrame(sprite).at(32, 24), {191, 64, 191, 255})) << "new values show a frame later";
  EXPECT_TRUE(nearColor(drawFrame(sprite).at(32, 24), {255, 255, 255, 255}));

  // Without a mask unit 1 is never touched.
  EXPECT_EQ(render_testing::textureOnUnit1(), 0);
  // With texture 0 on unit 1, GLES2 samples (0, 0, 0, 1), so the mask's alpha of 1 leaves the
  // colour unscaled.
  EXPECT_EQ(render_testing::activeTextureUnit(), GL_TEXTURE0);
  auto clear = engine::Texture2D::create(render_testing::solidImage(8, 8, {0, 0, 0, 0}));
  sprite->setMask(clear);
  // Like the values, the mask takes effect a frame late, so this draw is still white.
  EXPECT_TRUE(nearColor(drawFrame(sprite).at(32, 24), {255, 255, 255, 255}));
  EXPECT_EQ(render_testing::textureOnUnit1(), static_cast<GLint>(clear->name()));
  EXPECT_EQ(render_testing::activeTextureUnit(), GL_TEXTURE0) << "sprites drawn next bind on unit 0";
  // The mask's alpha of 0 multiplies every channel to zero.
  EXPECT_TRUE(nearColor(drawFrame(sprite).at(32, 24), kBlack)) << "the mask hides everything";
  // The plain sprite is drawn while the clear texture is still on unit 1, and it must still come
  // out white.
  EXPECT_TRUE(nearColor(drawFrame(plain).at(32, 24), {255, 255, 255, 255}));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(WidgetRenderTest, ShaderSpriteProgramMayLeaveValuesOut) {
  auto white = engine::Texture2D::create(render_testing::solidImage(8, 8, {255, 255, 255, 255}));
  auto sprite = whiteSquare<framework::widgets::ShaderSprite>(white);
  auto program = engine::ShaderProgram::createStandard("shader-sprite-partial", kVertexShader, kPartialFragmentShader);
  ASSERT_TRUE(program);
  sprite->setShaderProgram(program);
  sprite->setValue4x(0.5f);
  sprite->setValue4y(0.5f);
  sprite->setValue4z(0.5f);
  // Value 3 and the mask are set even though this program declares neither of them.
  sprite->setValue3x(1);
  sprite->setMask(engine::Texture2D::create(render_testing::solidImage(8, 8, {0, 0, 0, 0})));
  sprite->enableCustomValueShader();
  // This first frame only brings the values in, since they show a frame late.
  drawFrame(sprite);
  // Each channel is 1 * 0.5 + 0, which is 128. The undeclared value 3 adds nothing.
  EXPECT_TRUE(nearColor(drawFrame(sprite).at(32, 24), {128, 128, 128, 255}));
  // Setting a uniform or mask the program does not declare must raise no GL error.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
