#pragma once
// A text label with one outline, baked into a render texture whenever the text or the outline changes: the
// plain text is stamped 12 times around a circle in the outline colour, then once in the middle in the label's
// own colour. Between redraws it is an ordinary sprite of that image.
#include <memory>
#include <string>

#include "engine/label_ttf.h"
#include "engine/render_texture.h"

namespace nodes {

class StrokedLabel : public engine::LabelTTF {
 public:
  static std::shared_ptr<StrokedLabel> labelWithString(const std::string& text, const std::string& fontName,
                                                       int fontSize, int outlineSize, engine::Color3B outlineColor);
  // The engine label's factories, for labels whose outline is set later (or never).
  static std::shared_ptr<StrokedLabel> create(const std::string& text, const std::string& fontName, float fontSize);
  static std::shared_ptr<StrokedLabel> create(const std::string& text, const std::string& fontName, float fontSize,
                                              engine::Size dimensions, engine::TextAlignment alignment,
                                              engine::VerticalTextAlignment verticalAlignment);

  using engine::LabelTTF::LabelTTF;
  using engine::LabelTTF::setString;

  // Takes the text and outline; redraws when the text or an outline value changed, or when the engine's own
  // setters replaced the outlined image with plain text since the last redraw.
  void setString(const std::string& text, int outlineSize, engine::Color3B outlineColor);

  // The outlined image of the stamp's current plain text, int(w + 2s) x int(h + 2s) points, positioned at
  // (w/2, h/2). Null for an empty image.
  static std::shared_ptr<engine::RenderTexture> createStroke(engine::LabelTTF& stamp, float size,
                                                             engine::Color3B color);

  void setFontSizeWithoutRedraw(float fontSize) { setFontSizeWithoutRendering(fontSize); }

  // The plain setters store without redrawing.
  int outlineSize() const { return outlineSize_; }
  void setOutlineSize(int size) { outlineSize_ = size; }
  engine::Color3B outlineColor() const { return outlineColor_; }
  void setOutlineColor(engine::Color3B color) { outlineColor_ = color; }

  // How many outlined images were baked.
  int redrawCount() const { return redrawCount_; }

  // The engine's setters show the plain text upright until the next redraw.
  void updateTexture() override;

 private:
  void redraw();

  int outlineSize_ = 0;
  engine::Color3B outlineColor_ = engine::Color3B::black();
  std::shared_ptr<engine::SpriteFrame> bakedFrame_;  // the outlined image, while it is the one shown
  int redrawCount_ = 0;
};

}  // namespace nodes
