/*
 * Renders a label's text to an image and shows it as a sprite frame from the shared image atlas.
 * The factories build the label and then render it once; each setter stores a changed value and
 * renders again, while equal values return early. Rendering goes through FontLibrary at the
 * director's content scale factor, with the atlas filter chosen by the aliased flag.
 */
#include "engine/label_ttf.h"

#include "engine/director.h"
#include "engine/image_atlas.h"

namespace engine {

std::shared_ptr<LabelTTF> LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize) {
  auto label = std::make_shared<LabelTTF>(text, fontName, fontSize);
  label->updateTexture();
  return label;
}

std::shared_ptr<LabelTTF> LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                                           Size dimensions, TextAlignment alignment,
                                           VerticalTextAlignment verticalAlignment) {
  auto label = std::make_shared<LabelTTF>(text, fontName, fontSize, dimensions, alignment, verticalAlignment);
  label->updateTexture();
  return label;
}

LabelTTF::LabelTTF(std::string text, std::string fontName, float fontSize, Size dimensions, TextAlignment alignment,
                   VerticalTextAlignment verticalAlignment)
    : text_(std::move(text)), layout_{std::move(fontName), fontSize, dimensions, alignment, verticalAlignment} {}

void LabelTTF::setString(const std::string& text) {
  text_ = text;
  updateTexture();
}

void LabelTTF::setFontName(const std::string& fontName) {
  if (fontName == layout_.fontName) return;
  layout_.fontName = fontName;
  updateTexture();
}

void LabelTTF::setFontSize(float fontSize) {
  if (fontSize == layout_.fontSize) return;
  layout_.fontSize = fontSize;
  updateTexture();
}

void LabelTTF::setDimensions(Size dimensions) {
  if (dimensions == layout_.dimensions) return;
  layout_.dimensions = dimensions;
  updateTexture();
}

void LabelTTF::setHorizontalAlignment(TextAlignment alignment) {
  if (alignment == layout_.alignment) return;
  layout_.alignment = alignment;
  updateTexture();
}

void LabelTTF::setVerticalAlignment(VerticalTextAlignment alignment) {
  if (alignment == layout_.verticalAlignment) return;
  layout_.verticalAlignment = alignment;
  updateTexture();
}

// Only switches aliasing on; nothing shown here switches it back off.
void LabelTTF::setAliasTexParameters() {
  if (aliased_) return;
  aliased_ = true;
  updateTexture();
}

void LabelTTF::updateTexture() {
  // Counted before rendering, so a render that yields an empty image still counts.
  ++renderCount_;
  auto image = FontLibrary::instance().renderText(text_, layout_, Director::instance().contentScaleFactor());
  // A null or zero-sized image clears the texture, since the atlas gives no frame for an empty
  // image.
  if (!image || image->width == 0 || image->height == 0) {
    setTexture(nullptr);
    return;
  }
  const auto filter = aliased_ ? ImageAtlas::Filter::Nearest : ImageAtlas::Filter::Linear;
  // A new frame is taken on every render; the old one's atlas place goes back once nothing else
  // holds that frame.
  setDisplayFrame(ImageAtlas::instance().add(*image, filter));
}

}  // namespace engine
