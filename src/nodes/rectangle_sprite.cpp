#include "nodes/rectangle_sprite.h"

#include "engine/draw_primitives.h"
#include "engine/gl_state.h"
#include "os/log.h"

namespace nodes {

RectangleSprite::RectangleSprite() { makeVertices(); }

RectangleSprite::RectangleSprite(engine::Size size, engine::Color4F color) : _rectSize(size), _color(color) {
  makeVertices();
}

void RectangleSprite::makeVertices() {
  _vertices[0] = {0, 0};
  _vertices[1] = {_rectSize.width, 0};
  _vertices[2] = {_rectSize.width, _rectSize.height};
  _vertices[3] = {0, _rectSize.height};
}

void RectangleSprite::draw(engine::Renderer& renderer) {
  // Both blend changes go through the engine's cache, so the next node's blend is never skipped wrongly.
  if (_solid) {
    const float alpha = opacity() / 255.f * _color.a;
    if (opacity() != 255) os::logf("Opacity: %d %.2f", opacity(), alpha);
    // Blending a fully opaque colour gives the colour itself: the GL need not read what lies under it.
    engine::gl::blendFunc(alpha >= 1 ? engine::BlendFunc::disabled() : engine::BlendFunc::straightAlpha());
    engine::primitives::drawSolidPoly(renderer, _vertices, 4, {_color.r, _color.g, _color.b, alpha});
  } else {
    engine::gl::blendFunc(engine::BlendFunc::straightAlpha());
    engine::primitives::setDrawColor(_color);
    engine::primitives::setLineWidth(static_cast<float>(_lineSize));
    engine::primitives::drawPoly(renderer, _vertices, 4, true);
  }
  engine::gl::blendFunc(engine::BlendFunc::premultiplied());
}

}  // namespace nodes
