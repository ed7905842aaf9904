#pragma once
// A text label with two outlines and a text colour of its own, baked into a render texture whenever the text
// or an outline changes: a private plain label is stamped 12 times around the outer circle in the outer
// colour, 18 times around the inner circle in the inner colour, then once in the middle in the text colour.
// The text colour takes effect at the next redraw. An image equal to one another label let go of is taken back
// from the outlined-image cache instead of stamped again.
#include <memory>
#include <string>

#include "engine/label_ttf.h"
#include "engine/render_texture.h"
#include "nodes/outlined_image_cache.h"

namespace nodes {

class DoubleStrokedLabel : public engine::LabelTTF {
 public:
  static std::shared_ptr<DoubleStrokedLabel> labelWithString(const std::string& text, const std::string& fontName,
                                                             float fontSize, float outline1Size,
                                                             engine::Color3B outline1Color, float outline2Size,
                                                             engine::Color3B outline2Color);

  using engine::LabelTTF::LabelTTF;
  using engine::LabelTTF::setString;
  ~DoubleStrokedLabel() override;

  // Takes the text and both outlines; redraws when the text or an outline value changed, or when the
  // engine's own setters replaced the outlined image with plain text since the last redraw.
  void setString(const std::string& text, float outline1Size, engine::Color3B outline1Color, float outline2Size,
                 engine::Color3B outline2Color);

  // The image of the stamp's current plain text, int(w + 2 s2) x int(h + 2 s2) points, positioned at
  // (w/2, h/2). Null for an empty image. The stamp's settings are left as the stamping made them.
  static std::shared_ptr<engine::RenderTexture> createStrokes(engine::LabelTTF& stamp, float size1,
                                                              engine::Color3B color1, float size2,
                                                              engine::Color3B color2, engine::Color3B textColor);

  void setFontSizeWithoutRedraw(float fontSize) { setFontSizeWithoutRendering(fontSize); }

  // The content size a redraw with this outer outline would give (the stamp's plain text with the outline on
  // every side, in whole points), without drawing anything. Zero without a stamp.
  engine::Size sizeWithOuterOutline(float outline2Size) const;

  // The plain setters store without redrawing.
  float outline1Size() const { return _outline1Size; }
  void setOutline1Size(float size) { _outline1Size = size; }
  engine::Color3B outline1Color() const { return _outline1Color; }
  void setOutline1Color(engine::Color3B color) { _outline1Color = color; }
  float outline2Size() const { return _outline2Size; }
  void setOutline2Size(float size) { _outline2Size = size; }
  engine::Color3B outline2Color() const { return _outline2Color; }
  void setOutline2Color(engine::Color3B color) { _outline2Color = color; }
  engine::Color3B textColor() const { return _textColor; }
  void setTextColor(engine::Color3B color) { _textColor = color; }
  const std::shared_ptr<engine::LabelTTF>& textImage() const { return _textImage; }
  void setTextImage(std::shared_ptr<engine::LabelTTF> stamp) { _textImage = std::move(stamp); }

  int redrawCount() const { return redrawCount_; }

  // The engine's setters show the plain text upright until the next redraw.
  void updateTexture() override;

 private:
  void redraw();
  // Hands the baked image to the outlined-image cache, for a label that bakes the same.
  void letGoOfBakedImage();

  float _outline1Size = 0;
  engine::Color3B _outline1Color = engine::Color3B::black();
  float _outline2Size = 0;
  engine::Color3B _outline2Color = engine::Color3B::black();
  engine::Color3B _textColor = engine::Color3B::black();
  std::shared_ptr<engine::LabelTTF> _textImage;
  std::shared_ptr<engine::SpriteFrame> bakedFrame_;  // the outlined image, while it is the one shown
  std::optional<OutlinedImageKey> bakedKey_;         // what it was baked from
  int redrawCount_ = 0;
};

}  // namespace nodes
