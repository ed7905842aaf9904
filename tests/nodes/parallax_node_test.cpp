// The parallax node's layers: how they scroll, and what a layer draws below the solid ground of a layer in front
// of it left to the scissor box: only where that ground paints over it, and with the same pixels as a plain node.
#include "nodes/parallax_node.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "engine/gl_state.h"
#include "engine/layer_color.h"
#include "engine/quad_batcher.h"
#include "engine/render_fixture.h"
#include "engine/sprite.h"
#include "engine/texture2d.h"
#include "nodes/rectangle_sprite.h"
#include "shell/shell.h"

namespace {

using render_testing::RenderTest;

TEST(ParallaxNodeTest, LayersMoveByTheirMultipliers) {
  nodes::ParallaxNode node;
  const struct {
    float multiplier;
    float x;
    float expectedY;
  } layers[] = {{0.2f, 5, -20}, {1.0f, -3, -100}, {0, 7, 0}, {0.5f, 0, -50}};
  std::vector<std::shared_ptr<nodes::ParallaxLayer>> made;
  for (const auto& l : layers) {
    auto layer = std::make_shared<nodes::ParallaxLayer>();
    EXPECT_EQ(layer->speedMultiplier(), 1.0f);
    layer->setSpeedMultiplier(l.multiplier);
    layer->setPosition(l.x, 33);
    node.addChild(layer);
    made.push_back(layer);
  }
  auto foreign = engine::Node::create();
  foreign->setPosition(1, 2);
  node.addChild(foreign);

  node.setParallaxY(100);
  EXPECT_EQ(node.parallaxY(), 100);
  for (size_t i = 0; i < made.size(); ++i) {
    EXPECT_EQ(made[i]->position(), engine::Vec2(layers[i].x, layers[i].expectedY)) << i;
  }
  EXPECT_EQ(foreign->position(), engine::Vec2(1, 2));
}

// Notes the scissor box in force when it is drawn (none when the test is off).
class ScissorProbe : public engine::Node {
 public:
  void draw(engine::Renderer&) override {
    box.reset();
    if (!glIsEnabled(GL_SCISSOR_TEST)) return;
    std::array<GLint, 4> b{};
    glGetIntegerv(GL_SCISSOR_BOX, b.data());
    box = b;
  }
  std::optional<std::array<GLint, 4>> box;
};

class ParallaxGround : public RenderTest {
 protected:
  // A back layer holding a probe, a front layer holding `ground` and a probe drawn after it.
  void build(const std::shared_ptr<nodes::RectangleSprite>& ground) {
    scene = std::make_shared<nodes::ParallaxNode>();
    back = std::make_shared<nodes::ParallaxLayer>();
    front = std::make_shared<nodes::ParallaxLayer>();
    backProbe = std::make_shared<ScissorProbe>();
    frontProbe = std::make_shared<ScissorProbe>();
    back->addChild(backProbe);
    front->addChild(ground);
    front->addChild(frontProbe);
    scene->addChild(back, 0);
    scene->addChild(front, 1);
  }
  // An opaque ground across the device, 20.3 points high.
  static std::shared_ptr<nodes::RectangleSprite> solidGround(engine::Color4F color = {0.2f, 0.5f, 0.3f, 1}) {
    return std::make_shared<nodes::RectangleSprite>(engine::Size{kWidth, 20.3f}, color);
  }

  std::shared_ptr<nodes::ParallaxNode> scene;
  std::shared_ptr<nodes::ParallaxLayer> back, front;
  std::shared_ptr<ScissorProbe> backProbe, frontProbe;
};

TEST_F(ParallaxGround, LayersBehindASolidGroundAreDrawnAboveItsTopOnly) {
  build(solidGround());
  drawFrame(scene);
  // 20.3 points are 40.6 pixels: rows 0-40 are the ground's; one row is kept for rounding.
  ASSERT_TRUE(backProbe->box.has_value());
  EXPECT_EQ((*backProbe->box)[1], 39);
  EXPECT_EQ((*backProbe->box)[0], 0);
  EXPECT_GE((*backProbe->box)[2], kWidth * kScale);
  EXPECT_GE((*backProbe->box)[1] + (*backProbe->box)[3], kHeight * kScale);
  // The ground's own layer, and whatever comes after the node, are drawn whole.
  EXPECT_FALSE(frontProbe->box.has_value());
  EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
}

TEST_F(ParallaxGround, TheHighestGroundInFrontOfALayerCounts) {
  build(solidGround());
  auto middle = std::make_shared<nodes::ParallaxLayer>();
  auto middleProbe = std::make_shared<ScissorProbe>();
  auto higher = std::make_shared<nodes::RectangleSprite>(engine::Size{kWidth, 30}, engine::Color4F{1, 0, 0, 1});
  middle->addChild(middleProbe);
  middle->addChild(higher);
  scene->addChild(middle, 0);  // between the back layer and the front one
  drawFrame(scene);
  ASSERT_TRUE(backProbe->box.has_value());
  EXPECT_EQ((*backProbe->box)[1], 59);
  ASSERT_TRUE(middleProbe->box.has_value());
  EXPECT_EQ((*middleProbe->box)[1], 39);
  EXPECT_FALSE(frontProbe->box.has_value());
}

TEST_F(ParallaxGround, GroundsThatDoNotPaintOverEverythingBeneathThemHideNothing) {
  const struct {
    const char* what;
    float alpha;
    std::function<void(nodes::RectangleSprite&, nodes::ParallaxLayer&)> change;
  } cases[] = {
      {"translucent colour", 0.99f, [](auto&, auto&) {}},
      {"faded", 1, [](auto& g, auto&) { g.setOpacity(254); }},
      {"outline", 1, [](auto& g, auto&) { g.setSolid(false); }},
      {"hidden", 1, [](auto& g, auto&) { g.setVisible(false); }},
      {"hidden layer", 1, [](auto&, auto& layer) { layer.setVisible(false); }},
      {"short of the right edge", 1, [](auto& g, auto&) { g.setPosition(-0.5f, 0); }},
      {"short of the left edge", 1, [](auto& g, auto&) { g.setPosition(0.5f, 0); }},
      {"above the bottom edge", 1, [](auto&, auto& layer) { layer.setPosition(0, 0.5f); }},
      {"rotated", 1, [](auto& g, auto&) { g.setRotation(1); }},
      {"skewed layer", 1, [](auto&, auto& layer) { layer.setSkewX(2); }},
  };
  for (const auto& c : cases) {
    auto ground = solidGround({0.2f, 0.5f, 0.3f, c.alpha});
    build(ground);
    c.change(*ground, *front);
    drawFrame(scene);
    EXPECT_FALSE(backProbe->box.has_value()) << c.what;
  }
  // Wider than the device and reaching below it still hides what is behind.
  auto wide = solidGround();
  build(wide);
  wide->setScale(1.5f);
  front->setPosition(-10, -3);
  drawFrame(scene);
  ASSERT_TRUE(backProbe->box.has_value());
  EXPECT_EQ((*backProbe->box)[1], static_cast<int>((20.3f * 1.5f - 3) * kScale) - 1);
}

// Clips its subtree to a box of device pixels, as clipping nodes do.
class Clip : public engine::Node {
 public:
  void visit(engine::Renderer& renderer) override {
    engine::gl::setScissorTest(true);
    engine::gl::scissor(4, 6, 80, 60);
    Node::visit(renderer);
    engine::gl::setScissorTest(false);
  }
};

TEST_F(ParallaxGround, UnderAnAncestorsScissorBoxEverythingIsDrawnInIt) {
  build(solidGround());
  auto clip = std::make_shared<Clip>();
  clip->addChild(scene);
  drawFrame(clip);
  ASSERT_TRUE(backProbe->box.has_value());
  EXPECT_EQ(*backProbe->box, (std::array<GLint, 4>{4, 6, 80, 60}));
}

// Behind the ground: a texture of every alpha across the device and a translucent colour layer; the ground's top
// falls inside a pixel row.
void addScenery(engine::Node& root, const std::shared_ptr<engine::Node>& back,
                const std::shared_ptr<engine::Node>& front) {
  auto texture = engine::Texture2D::create(render_testing::imageOf(32, 24, [](int x, int y) {
    return engine::Color4B(static_cast<uint8_t>(x * 8), static_cast<uint8_t>(y * 10), 90,
                           static_cast<uint8_t>((x * 7 + y * 13) % 256));
  }));
  auto sprite = engine::Sprite::createWithTexture(texture);
  sprite->setAnchorPoint({0, 0});
  sprite->setScale(2);  // 64 x 48 points, filtered between texels
  back->addChild(sprite);
  back->addChild(engine::LayerColor::create({200, 30, 40, 100}, 50, 40));
  front->addChild(std::make_shared<nodes::RectangleSprite>(engine::Size{RenderTest::kWidth, 20.3f},
                                                           engine::Color4F{0.2f, 0.5f, 0.3f, 1}));
  auto bush = engine::Sprite::createWithTexture(texture);
  bush->setPosition(30, 22);
  bush->setRotation(15);
  front->addChild(bush);
  root.addChild(back, 0);
  root.addChild(front, 1);
}

TEST_F(ParallaxGround, ThePictureIsThatOfAPlainNode) {
  auto plain = engine::Node::create();
  addScenery(*plain, engine::Node::create(), engine::Node::create());
  auto parallax = std::make_shared<nodes::ParallaxNode>();
  auto probe = std::make_shared<ScissorProbe>();
  auto back = std::make_shared<nodes::ParallaxLayer>();
  back->addChild(probe, 5);
  addScenery(*parallax, back, std::make_shared<nodes::ParallaxLayer>());
  for (bool batched : {true, false}) {
    engine::gl::setQuadBatching(batched);
    const auto expected = drawFrame(plain, {0.1f, 0.1f, 0.4f, 1});
    const uint64_t expectedCalls = drawCallsLastFrame();
    const auto drawn = drawFrame(parallax, {0.1f, 0.1f, 0.4f, 1});
    engine::gl::setQuadBatching(true);
    ASSERT_TRUE(probe->box.has_value());  // something was left out
    EXPECT_EQ(drawn.image().pixels, expected.image().pixels) << "batched " << batched;
    EXPECT_EQ(drawCallsLastFrame(), expectedCalls);
  }
  // Scaled into a letterbox the box's rows are rounded: the ground still covers every row below it.
  for (const std::array<int, 4>& box :
       {std::array<int, 4>{3, 5, 101, 73}, std::array<int, 4>{1, 2, 70, 59}, std::array<int, 4>{0, 7, 127, 89}}) {
    const auto expected = drawLetterboxed(*plain, box, {0.1f, 0.1f, 0.4f, 1});
    const auto drawn = drawLetterboxed(*parallax, box, {0.1f, 0.1f, 0.4f, 1});
    ASSERT_TRUE(probe->box.has_value());
    EXPECT_EQ(drawn, expected) << box[2] << " x " << box[3];
  }
}

}  // namespace
