#include "nodes/parallax_node.h"

namespace nodes {

void ParallaxNode::setParallaxY(float y) {
  _parallaxY = y;
  for (const auto& child : children()) {
    if (auto* layer = dynamic_cast<ParallaxLayer*>(child.get())) {
      layer->setPosition(layer->position().x, -(y * layer->speedMultiplier()));
    }
  }
}

}  // namespace nodes
