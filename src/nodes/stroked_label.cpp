/*
 * Keeps a label's outlined image in step with its text and outline settings. setString works out
 * what changed and calls redraw. redraw renders the plain text through the engine's updateTexture,
 * bakes it into an outlined render texture with createStroke, and shows that texture through
 * label_stamping::showImage, keeping the shown frame in bakedFrame_. The updateTexture override,
 * which the engine's own setters reach, only renders plain text upright. createStroke borrows the
 * label itself as its stamp and puts the label's visibility, anchor, position and blend back after
 * drawing.
 */
#include "nodes/stroked_label.h"

#include "nodes/label_stamping.h"

namespace nodes {

std::shared_ptr<StrokedLabel> StrokedLabel::labelWithString(const std::string& text, const std::string& fontName,
                                                            int fontSize, int outlineSize,
                                                            engine::Color3B outlineColor) {
  // The factory has already rendered this text, so setString redraws only for a changed outline:
  // an outline size of 0 in black matches the defaults and leaves the plain text showing.
  auto label = create(text, fontName, static_cast<float>(fontSize));
  label->setString(text, outlineSize, outlineColor);
  return label;
}

std::shared_ptr<StrokedLabel> StrokedLabel::create(const std::string& text, const std::string& fontName,
                                                   float fontSize) {
  auto label = std::make_shared<StrokedLabel>(text, fontName, fontSize);
  // The qualified call runs the engine's rendering without the override's setFlipY(false).
  label->engine::LabelTTF::updateTexture();
  return label;
}

std::shared_ptr<StrokedLabel> StrokedLabel::create(const std::string& text, const std::string& fontName, float fontSize,
                                                   engine::Size dimensions, engine::TextAlignment alignment,
                                                   engine::VerticalTextAlignment verticalAlignment) {
  auto label = std::make_shared<StrokedLabel>(text, fontName, fontSize, dimensions, alignment, verticalAlignment);
  label->engine::LabelTTF::updateTexture();
  return label;
}

void StrokedLabel::setString(const std::string& text, int outlineSize, engine::Color3B outlineColor) {
  // Texts are compared whole: two different texts always count as a change.
  const bool textChanged = text != string();
  if (textChanged) setStringWithoutRendering(text);
  // Plain text shown in place of the last outlined image (the engine's setters) needs the outline again.
  const bool imageReplaced = bakedFrame_ && displayFrame() != bakedFrame_;
  if (outlineSize != outlineSize_ || !(outlineColor == outlineColor_)) {
    // The new values are stored before redraw because createStroke reads them through outlineSize_
    // and outlineColor_.
    outlineSize_ = outlineSize;
    outlineColor_ = outlineColor;
    redraw();
  } else if (textChanged || imageReplaced) {
    redraw();
  }
}

void StrokedLabel::updateTexture() {
  engine::LabelTTF::updateTexture();
  setFlipY(false);
}

void StrokedLabel::redraw() {
  // The count rises even when createStroke returns null and no image is shown.
  ++redrawCount_;
  setFlipY(false);
  engine::LabelTTF::updateTexture();
  const auto image = createStroke(*this, static_cast<float>(outlineSize_), outlineColor_);
  if (!image) return;
  // A null image returns above and leaves bakedFrame_ as it was.
  bakedFrame_ = label_stamping::showImage(*this, *image);
}

std::shared_ptr<engine::RenderTexture> StrokedLabel::createStroke(engine::LabelTTF& stamp, float size,
                                                                  engine::Color3B color) {
  const engine::Size plain = stamp.textureRect().size;
  const float w = plain.width, h = plain.height, s = size;
  // Example: plain text of 100x20 with size 3 gives a 106x26 image, centred at (53, 13).
  auto image = engine::RenderTexture::create(static_cast<int>(w + 2 * s), static_cast<int>(h + 2 * s));
  if (!image) return nullptr;

  // The stamp is the label itself, so its state is saved here and restored after the image is
  // drawn.
  const engine::Vec2 position = stamp.position(), anchor = stamp.anchorPoint();
  const engine::Color3B ownColor = stamp.color();
  const bool visible = stamp.isVisible();
  const engine::BlendFunc blend = stamp.blendFunc();

  stamp.setColor(color);
  stamp.setVisible(true);
  stamp.setAnchorPoint({0.5f, 0.5f});
  // The ring of outline copies adds up under GL_ONE, GL_ONE blending.
  stamp.setBlendFunc({GL_ONE, GL_ONE});
  image->begin();
  const engine::Vec2 centre{s + w / 2, s + h / 2};
  label_stamping::stampAround(stamp, *image, 12, s, centre);
  // The middle copy uses ordinary alpha blending, so the text's own colour covers the outline
  // under it.
  stamp.setBlendFunc({GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA});
  stamp.setPosition(centre);
  stamp.setColor(ownColor);
  stamp.visit(image->renderer());
  image->end();

  stamp.setPosition(position);
  stamp.setAnchorPoint(anchor);
  stamp.setBlendFunc(blend);
  stamp.setVisible(visible);
  image->setPosition(w / 2, h / 2);
  return image;
}

}  // namespace nodes
