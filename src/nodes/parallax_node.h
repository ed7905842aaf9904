#pragma once
// A vertical scroll container whose layers move at their own rates: setting the scroll value y puts each
// layer at height -(y x its speed multiplier), keeping its x.
#include <memory>

#include "engine/node.h"

namespace nodes {

class ParallaxLayer : public engine::Node {
 public:
  float speedMultiplier() const { return _speedMultiplier; }
  void setSpeedMultiplier(float multiplier) { _speedMultiplier = multiplier; }

 private:
  float _speedMultiplier = 1;
};

class ParallaxNode : public engine::Node {
 public:
  float parallaxY() const { return _parallaxY; }
  // Stores the value and moves every ParallaxLayer child; other children stay where they are.
  void setParallaxY(float y);

 private:
  float _parallaxY = 0;
};

}  // namespace nodes
