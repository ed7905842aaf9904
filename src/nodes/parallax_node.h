#pragma once
// A vertical scroll container whose layers move at their own rates: setting the scroll value y puts each
// layer at height -(y x its speed multiplier), keeping its x.
//
// Its children are drawn back to front as any node's are, but what a child draws below the solid ground of a
// child in front of it is left out: a solid rectangle (a direct child of that layer) drawn fully opaque, upright,
// across the whole width of the target from its bottom edge up, paints over every pixel beneath its top, so the
// layers behind it are drawn with the scissor box above it and the GL does not shade pixels that are painted over
// anyway. The picture is the same. Consecutive layers share one box, and a new box ends a run of batched quads as
// any change of GL state does: in the game's scenery it changes only where a layer starts with its ground, a draw
// call of its own, so no call is added. Under a scissor box of its ancestors' the node draws everything.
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

  void visit(engine::Renderer& renderer) override;

 private:
  float _parallaxY = 0;
};

}  // namespace nodes
