#include "nodes/parallax_node.h"

#include <gtest/gtest.h>

namespace {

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

}  // namespace
