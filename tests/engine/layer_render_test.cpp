// Colour layers, gradients and drawing primitives on the headless GL context.
#include <gtest/gtest.h>

#include "engine/draw_primitives.h"
#include "engine/layer_color.h"
#include "engine/render_fixture.h"
#include "engine/renderer.h"

namespace {

using engine::Color4B;
using render_testing::nearColor;

// The corner samples at 0.25 and at 63.75 or 47.75 sit half a pixel inside a 64x48-point frame,
// which is drawn at two pixels per point.
class LayerRendering : public render_testing::RenderTest {};

TEST_F(LayerRendering, ColourLayerFillsItsSizeWithStraightAlpha) {
  auto layer = engine::LayerColor::create({0, 0, 255, 255}, 20, 10);
  layer->setPosition(4, 6);
  layer->setOpacity(128);
  // The layer is drawn over opaque red, and opacity 128 halves its alpha, so each sample mixes
  // about half red and half blue.
  const auto frame = drawFrame(layer, {1, 0, 0, 1});
  // (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA) blends the alpha channel alike: 0.5 x 0.5 + 1 x 0.5.
  EXPECT_TRUE(nearColor(frame.at(5, 7), {127, 0, 128, 191}));
  // The layer spans 4..24 by 6..16, so this sample lies just inside its far corner and the next
  // two lie just outside it.
  EXPECT_TRUE(nearColor(frame.at(23.5f, 15.5f), {127, 0, 128, 191}));
  EXPECT_TRUE(nearColor(frame.at(24.5f, 10), {255, 0, 0, 255}));
  EXPECT_TRUE(nearColor(frame.at(10, 16.5f), {255, 0, 0, 255}));
}

TEST_F(LayerRendering, GradientRunsFromStartToEndColour) {
  const struct {
    const char* what;
    engine::Vec2 direction;
    engine::Vec2 startCorner, endCorner;
  } cases[] = {
      {"down (default)", {0, -1}, {32, 47.75f}, {32, 0.25f}},
      {"right", {1, 0}, {0.25f, 24}, {63.75f, 24}},
      {"diagonal, compressed", {1, 1}, {0.25f, 0.25f}, {63.75f, 47.75f}},
  };
  for (const auto& c : cases) {
    // The start colour shows at the edge that the direction points away from and the end colour at
    // the edge it points to; the centre is an even mix in every case.
    auto gradient = engine::LayerGradient::create({255, 0, 0, 255}, {0, 0, 255, 255}, c.direction);
    const auto frame = drawFrame(gradient);
    EXPECT_TRUE(nearColor(frame.at(c.startCorner.x, c.startCorner.y), {255, 0, 0, 255}, 8)) << c.what;
    EXPECT_TRUE(nearColor(frame.at(c.endCorner.x, c.endCorner.y), {0, 0, 255, 255}, 8)) << c.what;
    EXPECT_TRUE(nearColor(frame.at(32, 24), {128, 0, 127, 255}, 8)) << c.what;
  }
}

TEST_F(LayerRendering, GradientEndOpacityFadesOut) {
  auto gradient = engine::LayerGradient::create({255, 255, 255, 255}, {255, 255, 255, 0});
  // With straight alpha, the fade to alpha 0 lets the black background show at the bottom, and the
  // white stays full only at the top.
  const auto frame = drawFrame(gradient);
  EXPECT_TRUE(nearColor(frame.at(32, 47.75f), {255, 255, 255, 255}, 8));
  EXPECT_TRUE(nearColor(frame.at(32, 0.25f), {0, 0, 0, 255}, 8));
}

// Draws with the primitives in its own node space.
class PrimitivesNode : public engine::Node {
 public:
  // The test supplies this, and draw calls it with the renderer during the visit.
  std::function<void(engine::Renderer&)> drawing;
  void draw(engine::Renderer& renderer) override { drawing(renderer); }
};

TEST_F(LayerRendering, PrimitivesDrawInTheNodesSpace) {
  auto node = std::make_shared<PrimitivesNode>();
  node->setPosition(10, 10);
  node->drawing = [](engine::Renderer& renderer) {
    // The lambda sets straight alpha for the primitives and sets premultiplied again before it
    // returns.
    engine::gl::blendFunc(engine::BlendFunc::straightAlpha());
    const engine::Vec2 square[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    engine::primitives::drawSolidPoly(renderer, square, 4, {0, 1, 0, 1});
    engine::primitives::setDrawColor({1, 0, 0, 1});
    engine::primitives::setLineWidth(4);
    const engine::Vec2 outline[4] = {{20, 0}, {40, 0}, {40, 20}, {20, 20}};
    engine::primitives::drawPoly(renderer, outline, 4, true);
    engine::primitives::setDrawColor({0, 0, 1, 1});
    engine::primitives::setLineWidth(2);
    engine::primitives::drawLine(renderer, {0, 30}, {30, 30});
    engine::primitives::setPointSize(6);
    const engine::Vec2 points[2] = {{45, 5}, {50, 5}};
    engine::primitives::drawPoints(renderer, points, 2);
    engine::primitives::setLineWidth(1);
    engine::gl::blendFunc(engine::BlendFunc::premultiplied());
  };
  const auto frame = drawFrame(node);
  EXPECT_TRUE(nearColor(frame.at(15, 15), {0, 255, 0, 255}));
  // The node's offset of 10 puts the square at 10..20, so a sample half a point to its left stays
  // dark.
  EXPECT_TRUE(nearColor(frame.at(9.5f, 15), {0, 0, 0, 255}));
  // The outline is 4 pixels (2 points) wide, centred on the edge; the inside stays empty.
  EXPECT_TRUE(nearColor(frame.at(35, 10.25f), {255, 0, 0, 255}));
  EXPECT_TRUE(nearColor(frame.at(35, 9.75f), {255, 0, 0, 255}));
  // The outline spans 30..50 by 10..30 after the offset, so this sample sits at its top-left
  // corner.
  EXPECT_TRUE(nearColor(frame.at(30.25f, 29.75f), {255, 0, 0, 255}));
  EXPECT_TRUE(nearColor(frame.at(35, 20), {0, 0, 0, 255}));
  // A 2-pixel line and 6-pixel points, in blue.
  EXPECT_TRUE(nearColor(frame.at(20, 40), {0, 0, 255, 255}));
  // The line lies at y 40 after the offset, and a 2-pixel line covers one point, so the row one
  // point above stays empty.
  EXPECT_TRUE(nearColor(frame.at(20, 41), {0, 0, 0, 255}));
  EXPECT_TRUE(nearColor(frame.at(55, 15), {0, 0, 255, 255}));
  EXPECT_TRUE(nearColor(frame.at(60, 15), {0, 0, 255, 255}));
  // Points 6 pixels (3 points) wide centred at x 55 and 60 leave a dark gap at 57.5.
  EXPECT_TRUE(nearColor(frame.at(57.5f, 15), {0, 0, 0, 255}));
  // The four calls are the square, the outline, the line and the points.
  EXPECT_EQ(drawCallsLastFrame(), 4u);
}

}  // namespace
