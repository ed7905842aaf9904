// The rectangle nodes on the headless GL context: fill, outline, opacity and its log line, placement by the
// lower-left corner, and the blend function left consistent for the next node.
#include "nodes/rectangle_sprite.h"

#include <gtest/gtest.h>

#include "engine/render_fixture.h"
#include "nodes/bordered_rectangle_sprite.h"
#include "support/log_capture.h"

namespace {

using engine::Color4B;
using render_testing::nearColor;

class Rectangles : public render_testing::RenderTest {};

TEST_F(Rectangles, SolidRectangleFadesWithItsOpacityAndLogsWhileFaded) {
  auto rectangle = std::make_shared<nodes::RectangleSprite>(engine::Size{20, 10}, engine::Color4F{1, 0, 0, 1});
  rectangle->setPosition(10, 10);
  rectangle->setAnchorPoint({0.5f, 0.5f});  // no effect: the content size is zero
  {
    testing_support::LogCapture log;
    const auto frame = drawFrame(rectangle);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(nearColor(frame.at(10.25f, 10.25f), {255, 0, 0, 255}));
    EXPECT_TRUE(nearColor(frame.at(29.75f, 19.75f), {255, 0, 0, 255}));
    EXPECT_TRUE(nearColor(frame.at(9.75f, 15), {0, 0, 0, 255}));
    EXPECT_TRUE(nearColor(frame.at(20, 20.25f), {0, 0, 0, 255}));
  }
  const struct {
    uint8_t opacity;
    const char* line;
    uint8_t red;
  } faded[] = {{95, "Opacity: 95 0.37", 95}, {1, "Opacity: 1 0.00", 1}, {0, "Opacity: 0 0.00", 0}};
  for (const auto& f : faded) {
    rectangle->setOpacity(f.opacity);
    testing_support::LogCapture log;
    const auto frame = drawFrame(rectangle);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], f.line);
    EXPECT_NEAR(frame.at(15, 15).r, f.red, 2) << int(f.opacity);
  }
}

TEST_F(Rectangles, OutlineRectangleDrawsOnlyItsEdgeInItsOwnAlpha) {
  auto rectangle = std::make_shared<nodes::RectangleSprite>(engine::Size{20, 10}, engine::Color4F{0, 1, 0, 1});
  rectangle->setSolid(false);
  rectangle->setLineSize(4);
  rectangle->setOpacity(10);  // opacity does not apply to the outline
  rectangle->setPosition(10, 10);
  testing_support::LogCapture log;
  const auto frame = drawFrame(rectangle);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_TRUE(nearColor(frame.at(20, 10.25f), {0, 255, 0, 255}));
  EXPECT_TRUE(nearColor(frame.at(20, 9.75f), {0, 255, 0, 255}));
  EXPECT_TRUE(nearColor(frame.at(29.75f, 15), {0, 255, 0, 255}));
  EXPECT_TRUE(nearColor(frame.at(20, 15), {0, 0, 0, 255}));
}

TEST_F(Rectangles, BorderedRectangleFillsAndBordersOnItsEdge) {
  auto bar = std::make_shared<nodes::BorderedRectangleSprite>(engine::Size{10, 10}, engine::Color4F{0, 0, 1, 1},
                                                              engine::Color4F{1, 1, 1, 1});
  bar->setLineSize(4);
  EXPECT_EQ(bar->lineSize(), 4);
  bar->setRectSize({30, 10});  // resizing rebuilds the corners
  bar->setPosition(10, 20);
  const auto frame = drawFrame(bar);
  EXPECT_TRUE(nearColor(frame.at(25, 25), {0, 0, 255, 255}));
  // A 4-pixel border straddles the edge: one point inside and one outside.
  EXPECT_TRUE(nearColor(frame.at(39.75f, 25), {255, 255, 255, 255}));
  EXPECT_TRUE(nearColor(frame.at(40.25f, 25), {255, 255, 255, 255}));
  EXPECT_TRUE(nearColor(frame.at(25, 30.25f), {255, 255, 255, 255}));
  EXPECT_TRUE(nearColor(frame.at(41.25f, 25), {0, 0, 0, 255}));
}

// A rectangle between two nodes that blend with straight alpha: the second one must still blend so, which it
// would not if the rectangle changed the blend function behind the engine's cache.
TEST_F(Rectangles, LeavesTheBlendCacheTrueForTheNextNode) {
  auto texture = engine::Texture2D::create(render_testing::solidImage(4, 4, {255, 255, 255, 255}));
  auto scene = engine::Node::create();
  auto first = engine::Sprite::createWithTexture(texture);
  first->setBlendFunc(engine::BlendFunc::straightAlpha());
  first->setPosition(5, 5);
  auto rectangle = std::make_shared<nodes::RectangleSprite>(engine::Size{4, 4}, engine::Color4F{0, 0, 1, 1});
  rectangle->setPosition(20, 3);
  auto second = engine::Sprite::createWithTexture(texture);
  second->setBlendFunc(engine::BlendFunc::straightAlpha());
  second->setOpacity(128);
  second->setPosition(40, 5);
  scene->addChild(first);
  scene->addChild(rectangle);
  scene->addChild(second);
  const auto frame = drawFrame(scene);
  // Straight alpha: the colour (already scaled by opacity for a premultiplied texture) times alpha again.
  EXPECT_NEAR(frame.at(40, 5).r, 64, 4);
  EXPECT_TRUE(nearColor(frame.at(20, 5), {0, 0, 255, 255}));
}

}  // namespace
