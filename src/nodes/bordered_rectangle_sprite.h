#pragma once
// A filled rectangle with a border centred on its edge (the overdrive bar), drawn with the engine's
// primitives; the node's opacity does not apply and the blend function is left as it is. Its content size
// stays zero, so its lower-left corner sits at its position whatever its anchor.
#include "engine/sprite.h"

namespace nodes {

class BorderedRectangleSprite : public engine::Sprite {
 public:
  // 10 x 10 points, transparent colours, border 2.
  BorderedRectangleSprite();
  BorderedRectangleSprite(engine::Size size, engine::Color4F fillColor, engine::Color4F borderColor);

  engine::Size rectSize() const { return _rectSize; }
  void setRectSize(engine::Size size);
  // The border width, stored as a float and read back as its integer part.
  int lineSize() const { return static_cast<int>(_lineSize); }
  void setLineSize(int size);
  engine::Color4F fillColor() const { return _fillColor; }
  void setFillColor(engine::Color4F color) { _fillColor = color; }
  engine::Color4F borderColor() const { return _borderColor; }
  void setBorderColor(engine::Color4F color) { _borderColor = color; }

  void makeVertices();
  void draw(engine::Renderer& renderer) override;

 private:
  engine::Size _rectSize{10, 10};
  engine::Vec2 _vertices[4];
  float _lineSize = 2;
  engine::Color4F _fillColor{0, 0, 0, 0};
  engine::Color4F _borderColor{0, 0, 0, 0};
};

}  // namespace nodes
