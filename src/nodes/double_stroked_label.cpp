/*
 * Bakes a two-outline label. setString decides whether anything changed. redraw syncs the private
 * stamp with this label's text and font size, hands the previous image to the outlined-image
 * cache, and then either takes an equal image back or stamps a new one. bakedFrame_ and bakedKey_
 * describe the image on show and are cleared together.
 */
#include "nodes/double_stroked_label.h"

#include "nodes/label_stamping.h"

namespace nodes {

std::shared_ptr<DoubleStrokedLabel> DoubleStrokedLabel::labelWithString(
    const std::string& text, const std::string& fontName, float fontSize, float outline1Size,
    engine::Color3B outline1Color, float outline2Size, engine::Color3B outline2Color) {
  auto label = std::make_shared<DoubleStrokedLabel>(text, fontName, fontSize);
  // The base class's version renders the plain text without the override's flip reset; the stamp
  // is a second label with the same text, font and size.
  label->engine::LabelTTF::updateTexture();
  label->_textImage = engine::LabelTTF::create(text, fontName, fontSize);
  label->setString(text, outline1Size, outline1Color, outline2Size, outline2Color);
  return label;
}

void DoubleStrokedLabel::setString(const std::string& text, float outline1Size, engine::Color3B outline1Color,
                                   float outline2Size, engine::Color3B outline2Color) {
  // Texts are compared whole: two different texts always count as a change.
  const bool textChanged = text != string();
  if (textChanged) setStringWithoutRendering(text);
  // A shown frame other than the baked one means an engine setter put plain text over it.
  const bool imageReplaced = bakedFrame_ && displayFrame() != bakedFrame_;
  if (outline1Size == _outline1Size && outline1Color == _outline1Color && outline2Size == _outline2Size &&
      outline2Color == _outline2Color) {
    // The outlines are unchanged, so only a new text or a lost image needs a bake.
    if (textChanged || imageReplaced) redraw();
    return;
  }
  _outline1Size = outline1Size;
  _outline1Color = outline1Color;
  _outline2Size = outline2Size;
  _outline2Color = outline2Color;
  redraw();
}

engine::Size DoubleStrokedLabel::sizeWithOuterOutline(float outline2Size) const {
  if (!_textImage) return {};
  const engine::Size plain = _textImage->textureRect().size;
  // Truncated like the render texture in createStrokes: a 100.6 x 20.3 text with outline 2 gives
  // 104 x 24.
  return {static_cast<float>(static_cast<int>(plain.width + 2 * outline2Size)),
          static_cast<float>(static_cast<int>(plain.height + 2 * outline2Size))};
}

void DoubleStrokedLabel::updateTexture() {
  engine::LabelTTF::updateTexture();
  setFlipY(false);
}

void DoubleStrokedLabel::redraw() {
  if (!_textImage) return;
  ++redrawCount_;
  setFlipY(false);
  _textImage->setFontSize(fontSize());
  _textImage->setString(string());
  // Handing the old image over first lets a redraw with unchanged inputs take its own image
  // straight back below.
  letGoOfBakedImage();
  bakedKey_ =
      OutlinedImageKey::of(*_textImage, _outline1Size, _outline1Color, _outline2Size, _outline2Color, _textColor);
  // With no key (a stamp with children), the cache is skipped and the image is always stamped.
  if (auto kept = bakedKey_ ? OutlinedImageCache::instance().take(*bakedKey_) : nullptr) {
    label_stamping::showStoredImage(*this, kept);
    bakedFrame_ = std::move(kept);
    return;
  }
  const auto image =
      createStrokes(*_textImage, _outline1Size, _outline1Color, _outline2Size, _outline2Color, _textColor);
  // If the render texture fails, nothing new is shown and no baked image is recorded.
  if (!image) return;
  bakedFrame_ = label_stamping::showImage(*this, *image);
}

void DoubleStrokedLabel::letGoOfBakedImage() {
  if (bakedFrame_ && bakedKey_) OutlinedImageCache::instance().keep(*bakedKey_, std::move(bakedFrame_));
  bakedFrame_ = nullptr;
  bakedKey_.reset();
}

DoubleStrokedLabel::~DoubleStrokedLabel() { letGoOfBakedImage(); }

std::shared_ptr<engine::RenderTexture> DoubleStrokedLabel::createStrokes(engine::LabelTTF& stamp, float size1,
                                                                         engine::Color3B color1, float size2,
                                                                         engine::Color3B color2,
                                                                         engine::Color3B textColor) {
  const engine::Size plain = stamp.textureRect().size;
  const float w = plain.width, h = plain.height;
  // Each side grows by size2, so rings centred at (size2 + w/2, size2 + h/2) reach the edges.
  auto image = engine::RenderTexture::create(static_cast<int>(w + 2 * size2), static_cast<int>(h + 2 * size2));
  if (!image) return nullptr;

  stamp.setVisible(true);
  stamp.setAnchorPoint({0.5f, 0.5f});
  // Additive blending lets the 12 outer stamps pile up their colour; the inner ring adds by alpha,
  // and the final text stamp blends normally on top.
  stamp.setBlendFunc({GL_ONE, GL_ONE});
  const engine::Vec2 centre{size2 + w / 2, size2 + h / 2};
  image->begin();
  stamp.setColor(color2);
  label_stamping::stampAround(stamp, *image, 12, size2, centre);
  stamp.setColor(color1);
  stamp.setBlendFunc({GL_SRC_ALPHA, GL_ONE});
  label_stamping::stampAround(stamp, *image, 18, size1, centre);
  stamp.setBlendFunc({GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA});
  stamp.setPosition(centre);
  stamp.setColor(textColor);
  stamp.visit(image->renderer());
  image->end();
  image->setPosition(w / 2, h / 2);
  return image;
}

}  // namespace nodes
