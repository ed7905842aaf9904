#pragma once
// A solid or outlined rectangle with an opacity of its own, drawn with the engine's primitives. Its content
// size stays zero, so its lower-left corner sits at its position whatever its anchor.
#include <memory>

#include "engine/sprite.h"

namespace nodes {

class RectangleSprite : public engine::Sprite {
 public:
  // 10 x 10 points, transparent black, solid, 2-pixel outline.
  RectangleSprite();
  RectangleSprite(engine::Size size, engine::Color4F color);

  bool solid() const { return _solid; }
  void setSolid(bool solid) { _solid = solid; }
  int lineSize() const { return _lineSize; }
  void setLineSize(int pixels) { _lineSize = pixels; }
  engine::Size rectSize() const { return _rectSize; }
  engine::Color4F color4F() const { return _color; }

  // Sets the corners from the current size: counter-clockwise from the lower left.
  void makeVertices();
  // Solid: filled in the colour with its alpha scaled by the opacity (and, while faded, one log line per
  // draw); outline: the colour as it is, at the line size. Drawn with (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA),
  // then the blend function is set back to the engine's default.
  void draw(engine::Renderer& renderer) override;

 private:
  engine::Size _rectSize{10, 10};
  engine::Vec2 _vertices[4];
  engine::Color4F _color{0, 0, 0, 0};
  bool _solid = true;
  int _lineSize = 2;
};

}  // namespace nodes
