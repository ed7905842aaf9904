/*
 * Keeps the rectangle's four corners, (0,0) to its size, in node space; each size or border change
 * rebuilds them.
 */
#include "nodes/bordered_rectangle_sprite.h"

#include "engine/draw_primitives.h"

namespace nodes {

BorderedRectangleSprite::BorderedRectangleSprite() { makeVertices(); }

BorderedRectangleSprite::BorderedRectangleSprite(engine::Size size, engine::Color4F fillColor,
                                                 engine::Color4F borderColor)
    : _rectSize(size), _fillColor(fillColor), _borderColor(borderColor) {
  makeVertices();
}

void BorderedRectangleSprite::setRectSize(engine::Size size) {
  _rectSize = size;
  makeVertices();
}

void BorderedRectangleSprite::setLineSize(int size) {
  _lineSize = static_cast<float>(size);
  makeVertices();
}

void BorderedRectangleSprite::makeVertices() {
  _vertices[0] = {0, 0};
  _vertices[1] = {_rectSize.width, 0};
  _vertices[2] = {_rectSize.width, _rectSize.height};
  _vertices[3] = {0, _rectSize.height};
}

void BorderedRectangleSprite::draw(engine::Renderer& renderer) {
  // The fill comes first so the border is stroked over it; draw colour and line width are set on
  // the primitives each time.
  engine::primitives::drawSolidPoly(renderer, _vertices, 4, _fillColor);
  engine::primitives::setDrawColor(_borderColor);
  engine::primitives::setLineWidth(_lineSize);
  engine::primitives::drawPoly(renderer, _vertices, 4, true);
}

}  // namespace nodes
