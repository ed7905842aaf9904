/*
 * Builds the text box's children. refreshView measures words with the font library and images from
 * the sprite-frame cache, and hands the string, style and those measures to layOutTextBox. It then
 * turns each returned piece into a label or a sprite placed at the piece's position and scale. The
 * constructors and setString all end in refreshView.
 */
#include "framework/menu/text_box.h"

#include "engine/font_library.h"
#include "engine/label_ttf.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "framework/menu/text_box_layout.h"

namespace framework::menu {

namespace {

// A frame that can be shown: present in the cache, with a texture.
std::shared_ptr<engine::SpriteFrame> frameNamed(const std::string& name) {
  auto frame = engine::SpriteFrameCache::instance().spriteFrameByName(name);
  // A frame without a texture counts as absent: imageWidth gives no width for it and nodeFor makes
  // no sprite.
  return frame && frame->texture() ? frame : nullptr;
}

std::shared_ptr<engine::Node> nodeFor(const TextBoxPiece& piece, const std::string& font, int size) {
  if (piece.kind == TextBoxPiece::Kind::image) {
    auto frame = frameNamed(piece.content);
    return frame ? engine::Sprite::createWithSpriteFrame(frame) : nullptr;
  }
  // Each text piece gets its own label in the box's font and size, tinted with the colour the
  // layout gave the piece.
  auto label = engine::LabelTTF::create(piece.content, font, static_cast<float>(size));
  label->setColor(piece.color);
  label->setAliasTexParameters();
  return label;
}

}  // namespace

TextBox::TextBox() {
  // The string is still empty here, so refreshView only clears the children, of which there are
  // none yet.
  setAnchorPoint({0.5f, 0.5f});
  refreshView();
}

TextBox::TextBox(std::string string, std::string fontName, int fontSize, engine::Size dimensions, int halignment,
                 engine::Color3B color)
    : stringStore_(std::move(string)),
      font_(std::move(fontName)),
      size_(fontSize),
      horzAlign_(halignment),
      vertAlign_(1),
      boxSize_(dimensions),
      fontColor_(color) {
  // The anchor is set before refreshView because the layout reads anchorPoint().x to place the
  // pieces.
  setAnchorPoint({0.5f, 0.5f});
  refreshView();
}

std::shared_ptr<TextBox> TextBox::textBoxWithString(std::string string, std::string fontName, int fontSize) {
  return textBoxWithString(std::move(string), std::move(fontName), fontSize, {1000, 1000}, 1);
}

std::shared_ptr<TextBox> TextBox::textBoxWithString(std::string string, std::string fontName, int fontSize,
                                                    engine::Size dimensions, int halignment) {
  return textBoxWithString(std::move(string), std::move(fontName), fontSize, dimensions, halignment,
                           engine::Color3B::white());
}

std::shared_ptr<TextBox> TextBox::textBoxWithString(std::string string, std::string fontName, int fontSize,
                                                    engine::Size dimensions, int halignment, engine::Color3B color) {
  return std::make_shared<TextBox>(std::move(string), std::move(fontName), fontSize, dimensions, halignment, color);
}

void TextBox::setString(std::string string) {
  stringStore_ = std::move(string);
  refreshView();
}

void TextBox::refreshView() {
  // Children are removed first, so an empty string leaves the box with no children at all.
  removeAllChildren(true);
  if (stringStore_.empty()) return;
  // Text is measured with empty dimensions and left/top alignment, so the measures do not depend
  // on the box's own size or alignment.
  const engine::TextLayout measuring{
      font_, static_cast<float>(size_), {}, engine::TextAlignment::Left, engine::VerticalTextAlignment::Top};
  TextBoxMetrics metrics;
  // The lambdas capture `measuring` by reference, so they are usable only while layOutTextBox runs
  // inside this call.
  metrics.measure = [&](const std::string& text) {
    return engine::FontLibrary::instance().measureText(text, measuring);
  };
  metrics.imageWidth = [](const std::string& name) -> std::optional<float> {
    auto frame = frameNamed(name);
    if (!frame) return std::nullopt;
    return frame->originalSize().width;
  };
  // The style is a snapshot of the current fields, including the anchor x; changing any of them
  // later takes another refreshView.
  const TextBoxStyle style{boxSize_, horzAlign_, vertAlign_, anchorPoint().x, lineSpacing_, fontColor_};
  for (const TextBoxPiece& piece : layOutTextBox(stringStore_, style, metrics)) {
    auto node = nodeFor(piece, font_, size_);
    // A piece whose image is missing is dropped without a placeholder, and the other pieces keep
    // their computed positions.
    if (!node) continue;
    // Anchoring at (0, 0) makes piece.position the child's lower-left corner.
    node->setAnchorPoint({0, 0});
    node->setPosition(piece.position);
    node->setScale(piece.scale);
    addChild(node);
  }
}

}  // namespace framework::menu
