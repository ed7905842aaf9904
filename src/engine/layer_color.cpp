/*
 * Draws a coloured rectangle as a four-vertex triangle strip with one colour per corner.
 * setContentSize refreshes the corner positions, and changes to the displayed colour or opacity
 * refresh the corner colours through the virtual updateColor. LayerGradient overrides updateColor
 * to mix a start and an end colour by where each corner lies along a direction; each of its
 * setters recomputes the colours.
 */
#include "engine/layer_color.h"

#include <cmath>

#include "engine/director.h"
#include "engine/renderer.h"
#include "engine/shader_cache.h"

namespace engine {

std::shared_ptr<LayerColor> LayerColor::create(Color4B color) { return std::make_shared<LayerColor>(color); }

std::shared_ptr<LayerColor> LayerColor::create(Color4B color, float width, float height) {
  return std::make_shared<LayerColor>(color, Size{width, height});
}

LayerColor::LayerColor(Color4B color) : LayerColor(color, Director::instance().winSize()) {}

LayerColor::LayerColor(Color4B color, Size size) {
  setContentSize(size);
  setColor({color.r, color.g, color.b});
  setOpacity(color.a);
}

void LayerColor::setContentSize(Size size) {
  Layer::setContentSize(size);
  // This order (bottom-left, bottom-right, top-left, top-right) is what the triangle strip needs
  // to cover the rectangle, and it matches cornerColors_.
  corners_[0] = {0, 0};
  corners_[1] = {size.width, 0};
  corners_[2] = {0, size.height};
  corners_[3] = {size.width, size.height};
}

void LayerColor::updateDisplayedColor(Color3B parentColor) {
  Layer::updateDisplayedColor(parentColor);
  updateColor();
}

void LayerColor::updateDisplayedOpacity(uint8_t parentOpacity) {
  Layer::updateDisplayedOpacity(parentOpacity);
  updateColor();
}

void LayerColor::updateColor() {
  const Color4F color(displayedColor(), displayedOpacity() / 255.f);
  for (Color4F& corner : cornerColors_) corner = color;
}

void LayerColor::draw(Renderer& renderer) {
  auto program = ShaderCache::instance().programForKey(kShaderPositionColor);
  // Without the shader nothing is drawn this frame.
  if (!program) return;
  program->setUniformsForBuiltins(renderer.currentMatrix());
  gl::blendFunc(blendFunc_);
  gl::enableVertexAttribs(kVertexAttribFlagPosition | kVertexAttribFlagColor);
  glVertexAttribPointer(kVertexAttribPosition, 2, GL_FLOAT, GL_FALSE, 0, corners_);
  glVertexAttribPointer(kVertexAttribColor, 4, GL_FLOAT, GL_FALSE, 0, cornerColors_);
  gl::drawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

std::shared_ptr<LayerGradient> LayerGradient::create(Color4B start, Color4B end) {
  return std::make_shared<LayerGradient>(start, end, Vec2{0, -1});
}

std::shared_ptr<LayerGradient> LayerGradient::create(Color4B start, Color4B end, Vec2 direction) {
  return std::make_shared<LayerGradient>(start, end, direction);
}

// While LayerColor's constructor runs, a virtual call to updateColor reaches LayerColor's version,
// so the gradient colours are filled once the members below are set.
LayerGradient::LayerGradient(Color4B start, Color4B end, Vec2 direction)
    : LayerColor(Color4B(start.r, start.g, start.b, 255)),
      endColor_{end.r, end.g, end.b},
      startOpacity_(start.a),
      endOpacity_(end.a),
      direction_(direction) {
  updateColor();
}

void LayerGradient::setEndColor(Color3B color) {
  endColor_ = color;
  updateColor();
}

void LayerGradient::setStartOpacity(uint8_t opacity) {
  startOpacity_ = opacity;
  updateColor();
}

void LayerGradient::setEndOpacity(uint8_t opacity) {
  endOpacity_ = opacity;
  updateColor();
}

void LayerGradient::setVector(Vec2 direction) {
  direction_ = direction;
  updateColor();
}

void LayerGradient::setCompressedInterpolation(bool compressed) {
  compressedInterpolation_ = compressed;
  updateColor();
}

void LayerGradient::updateColor() {
  const float length = direction_.length();
  // A zero direction leaves the corner colours as they were.
  if (length == 0) return;
  // Each corner of the unit square (-1..1) is projected on the direction: the corner furthest against the
  // direction takes the start colour, the one furthest along it the end colour.
  const float reach = std::sqrt(2.f);
  Vec2 u = direction_ / length;
  // Scales u so that |u.x| + |u.y| is sqrt 2: for (0, -1) u becomes (0, -1.41) and the top corners
  // reach t 1, the bottom ones 0; uncompressed they stop at 0.85 and 0.15.
  if (compressedInterpolation_) u = u * (reach / (std::fabs(u.x) + std::fabs(u.y)));
  const float opacity = displayedOpacity() / 255.f;
  // The stored start alpha is scaled by the displayed opacity: 200 at opacity 128 gives about
  // 0.39.
  const Color4F start(displayedColor(), startOpacity_ * opacity / 255.f);
  const Color4F end(endColor_, endOpacity_ * opacity / 255.f);
  const Vec2 cornerPositions[4] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
  for (int i = 0; i < 4; ++i) {
    // For the diagonal u (0.71, 0.71), corner (-1, -1) gets t 1, corner (1, 1) gets 0, and the
    // other two get 0.5.
    const float t = (reach - u.dot(cornerPositions[i])) / (2 * reach);  // 1 at the start, 0 at the end
    cornerColors_[i] = {end.r + (start.r - end.r) * t, end.g + (start.g - end.g) * t, end.b + (start.b - end.b) * t,
                        end.a + (start.a - end.a) * t};
  }
}

}  // namespace engine
