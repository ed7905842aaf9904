#pragma once
// Layers filled with colour: LayerColor in one colour, LayerGradient from a start colour to an end colour
// along a direction. Both take touches like any layer. Colours are straight (not premultiplied) and blend with
// (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA) unless another blend function is set.
#include <memory>

#include "engine/gl_state.h"
#include "engine/layer.h"

namespace engine {

class LayerColor : public Layer {
 public:
  // The size of the window, or the given size in points.
  static std::shared_ptr<LayerColor> create(Color4B color);
  static std::shared_ptr<LayerColor> create(Color4B color, float width, float height);

  explicit LayerColor(Color4B color);
  LayerColor(Color4B color, Size size);

  void changeWidth(float width) { setContentSize({width, contentSize().height}); }
  void changeHeight(float height) { setContentSize({contentSize().width, height}); }
  void changeWidthAndHeight(float width, float height) { setContentSize({width, height}); }

  BlendFunc blendFunc() const { return blendFunc_; }
  void setBlendFunc(BlendFunc blendFunc) { blendFunc_ = blendFunc; }

  void setContentSize(Size size) override;
  void updateDisplayedColor(Color3B parentColor) override;
  void updateDisplayedOpacity(uint8_t parentOpacity) override;
  void draw(Renderer& renderer) override;

 protected:
  // Fills the corner colours (bottom-left, bottom-right, top-left, top-right) from the displayed colour.
  virtual void updateColor();
  Color4F cornerColors_[4];

 private:
  Vec2 corners_[4];
  BlendFunc blendFunc_ = BlendFunc::straightAlpha();
};

class LayerGradient : public LayerColor {
 public:
  // The default direction (0, -1) runs from the start colour at the top to the end colour at the bottom.
  static std::shared_ptr<LayerGradient> create(Color4B start, Color4B end);
  static std::shared_ptr<LayerGradient> create(Color4B start, Color4B end, Vec2 direction);

  LayerGradient(Color4B start, Color4B end, Vec2 direction);

  Color3B startColor() const { return color(); }
  void setStartColor(Color3B color) { setColor(color); }
  Color3B endColor() const { return endColor_; }
  void setEndColor(Color3B color);
  uint8_t startOpacity() const { return startOpacity_; }
  void setStartOpacity(uint8_t opacity);
  uint8_t endOpacity() const { return endOpacity_; }
  void setEndOpacity(uint8_t opacity);
  Vec2 vector() const { return direction_; }
  void setVector(Vec2 direction);
  // On (the default), a diagonal direction still reaches the full start and end colours at the corners;
  // off, the colours run along the direction's true length.
  bool compressedInterpolation() const { return compressedInterpolation_; }
  void setCompressedInterpolation(bool compressed);

 protected:
  void updateColor() override;

 private:
  Color3B endColor_;
  uint8_t startOpacity_ = 255;
  uint8_t endOpacity_ = 255;
  Vec2 direction_{0, -1};
  bool compressedInterpolation_ = true;
};

}  // namespace engine
