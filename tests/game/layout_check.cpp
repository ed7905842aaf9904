#include "game/layout_check.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/director.h"
#include "engine/font_library.h"
#include "engine/label_ttf.h"
#include "engine/menu_item.h"
#include "engine/render_texture.h"
#include "game/text_button.h"

namespace layout {
namespace {

// Alpha (of 255) from which a pixel counts as ink.
constexpr uint8_t kInkAlpha = 96;
// Points of slack in every comparison, for rounding to pixels.
constexpr float kSlack = 0.5f;

std::string describe(const engine::Rect& box) {
  std::ostringstream out;
  out.precision(1);
  out << std::fixed << "[" << box.minX() << ".." << box.maxX() << " x " << box.minY() << ".." << box.maxY() << "]";
  return out.str();
}

std::string quoted(const Text& text) { return "\"" + text.text + "\" " + describe(text.ink); }

// The node drawn alone, upright and unscaled, into a texture of its content size: where its ink lies. Null for a
// node that draws nothing.
std::optional<Text> inkOf(engine::Node& node, const std::string& text, const engine::AffineTransform& toWorld) {
  const engine::Size size = node.contentSize();
  const int width = static_cast<int>(std::ceil(size.width)), height = static_cast<int>(std::ceil(size.height));
  if (width < 1 || height < 1) return std::nullopt;
  auto canvas = engine::RenderTexture::create(width, height);
  if (!canvas) return std::nullopt;

  const engine::Vec2 position = node.position(), anchor = node.anchorPoint();
  const float scaleX = node.scaleX(), scaleY = node.scaleY(), rotation = node.rotation();
  const bool visible = node.isVisible();
  const uint8_t opacity = node.opacity();
  node.setVisible(true);
  node.setPosition(0, 0);
  node.setAnchorPoint({0, 0});
  node.setScale(1);
  node.setRotation(0);
  node.setOpacity(255);
  canvas->beginWithClear({0, 0, 0, 0});
  node.visit(canvas->renderer());
  canvas->end();
  node.setPosition(position);
  node.setAnchorPoint(anchor);
  node.setScaleX(scaleX);
  node.setScaleY(scaleY);
  node.setRotation(rotation);
  node.setVisible(visible);
  node.setOpacity(opacity);

  const auto image = canvas->newImage();
  if (!image || image->width <= 0) return std::nullopt;
  // Rows run top to bottom; the content covers the texture's pixels up to its size in points times the scale.
  const float scale = static_cast<float>(image->width) / static_cast<float>(width);
  const int columns = std::min(image->width, static_cast<int>(std::lround(size.width * scale)));
  const int rows = std::min(image->height, static_cast<int>(std::lround(size.height * scale)));
  const auto alphaAt = [&](int x, int y) { return image->pixels[(static_cast<size_t>(y) * image->width + x) * 4 + 3]; };
  int left = columns, right = -1, top = rows, bottom = -1;
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < columns; ++x) {
      if (alphaAt(x, y) < kInkAlpha) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return std::nullopt;
  const engine::Rect local{
      {static_cast<float>(left) / scale, size.height - static_cast<float>(bottom + 1) / scale},
      {static_cast<float>(right + 1 - left) / scale, static_cast<float>(bottom + 1 - top) / scale}};
  return Text{text, toWorld.apply(local), false};
}

// The width and height in pixels of the ink of an image.
std::pair<int, int> inkExtent(const engine::Image& image) {
  int left = image.width, right = -1, top = image.height, bottom = -1;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (image.pixels[(static_cast<size_t>(y) * image.width + x) * 4 + 3] >= kInkAlpha) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  return {std::max(0, right + 1 - left), std::max(0, bottom + 1 - top)};
}

// A label's text image is as large as the text's lines; glyphs reaching past them (overhangs, deep descenders)
// are cut off. Rendered again with room around it, such a text shows more ink than the label's own image.
bool glyphsCut(const engine::LabelTTF& label) {
  if (label.dimensions().width > 0) return false;
  engine::TextLayout layout;
  layout.fontName = label.fontName();
  layout.fontSize = label.fontSize();
  const float scale = engine::Director::instance().contentScaleFactor();
  engine::FontLibrary& fonts = engine::FontLibrary::instance();
  const auto tight = fonts.renderText(label.string(), layout, scale);
  const auto roomy = fonts.renderText("\n " + label.string() + " \n", layout, scale);
  if (!tight || !roomy) return false;
  const auto [tightWidth, tightHeight] = inkExtent(*tight);
  const auto [roomyWidth, roomyHeight] = inkExtent(*roomy);
  return roomyWidth > tightWidth + 1 || roomyHeight > tightHeight + 1;
}

// A label boxed to fixed dimensions drops the lines that do not fit them.
bool linesOverflow(const engine::LabelTTF& label) {
  const engine::Size box = label.dimensions();
  if (box.width <= 0 || box.height <= 0) return false;
  engine::TextLayout layout;
  layout.fontName = label.fontName();
  layout.fontSize = label.fontSize();
  layout.dimensions = {box.width, 0};
  return engine::FontLibrary::instance().measureText(label.string(), layout).height > box.height + kSlack;
}

void readTree(engine::Node& node, Screen& screen) {
  if (!node.isVisible()) return;
  // A text more than half faded is on its way out (a counter making room for the next), not read.
  if (auto* label = dynamic_cast<engine::LabelTTF*>(&node);
      label && !label->string().empty() && label->displayedOpacity() >= 128) {
    if (auto text = inkOf(*label, label->string(), label->nodeToWorldTransform())) {
      text->cut = glyphsCut(*label) || linesOverflow(*label);
      screen.texts.push_back(*text);
    }
  }
  if (auto* item = dynamic_cast<engine::MenuItem*>(&node)) {
    const engine::AffineTransform toWorld = item->nodeToWorldTransform();
    Button button{"button", toWorld.apply(engine::Rect{{0, 0}, item->contentSize()}), std::nullopt, std::nullopt};
    if (auto* textButton = dynamic_cast<game::TextButton*>(item); textButton && textButton->label()) {
      nodes::StrokedLabel& label = *textButton->label();
      button.name = label.string();
      button.picture = toWorld.apply(textButton->pictureArea());
      button.text = inkOf(label, label.string(), label.nodeToParentTransform().concat(toWorld));
      if (button.text) {
        button.text->cut = glyphsCut(label);
        screen.texts.push_back(*button.text);
      }
    }
    screen.buttons.push_back(button);
  }
  for (const auto& child : node.children()) readTree(*child, screen);
}

bool inside(const engine::Rect& inner, const engine::Rect& outer) {
  return inner.minX() >= outer.minX() - kSlack && inner.maxX() <= outer.maxX() + kSlack &&
         inner.minY() >= outer.minY() - kSlack && inner.maxY() <= outer.maxY() + kSlack;
}

bool overlap(const engine::Rect& a, const engine::Rect& b) {
  const float width = std::min(a.maxX(), b.maxX()) - std::max(a.minX(), b.minX());
  const float height = std::min(a.maxY(), b.maxY()) - std::max(a.minY(), b.minY());
  return width > kSlack && height > kSlack;
}

// An outline drawn as a copy of its text lies at the text's own place.
bool outlineOf(const Text& a, const Text& b) {
  const float reach = 0.25f * std::min({a.ink.size.width, a.ink.size.height, b.ink.size.width, b.ink.size.height});
  return a.text == b.text && std::abs(a.ink.midX() - b.ink.midX()) <= reach &&
         std::abs(a.ink.midY() - b.ink.midY()) <= reach;
}

bool bakedInto(const Text& text, const Screen& screen) {
  return std::any_of(screen.buttons.begin(), screen.buttons.end(), [&](const Button& button) {
    return button.text && button.text->text == text.text && button.text->ink == text.ink;
  });
}

}  // namespace

Screen read(engine::Node& root) {
  Screen screen;
  readTree(root, screen);
  return screen;
}

std::optional<Text> textOf(engine::Node& node, const std::string& text) {
  if (!node.isVisible()) return std::nullopt;
  return inkOf(node, text, node.nodeToWorldTransform());
}

void addButtons(Screen& screen, const std::vector<engine::Rect>& boxes, const std::string& name) {
  for (const engine::Rect& box : boxes) screen.buttons.push_back({name, box, std::nullopt, std::nullopt});
}

std::vector<std::string> faults(const Screen& screen, engine::Size window) {
  std::vector<std::string> found;
  const engine::Rect screenBox{{0, 0}, window};
  const auto& texts = screen.texts;
  for (size_t i = 0; i < texts.size(); ++i) {
    if (!inside(texts[i].ink, screenBox)) found.push_back("text leaves the screen: " + quoted(texts[i]));
    if (texts[i].cut) found.push_back("text cut by its texture: " + quoted(texts[i]));
    for (size_t j = i + 1; j < texts.size(); ++j)
      if (overlap(texts[i].ink, texts[j].ink) && !outlineOf(texts[i], texts[j]))
        found.push_back("texts overlap: " + quoted(texts[i]) + " and " + quoted(texts[j]));
  }
  for (const Button& button : screen.buttons) {
    if (!inside(button.box, screenBox))
      found.push_back("button leaves the screen: " + button.name + " " + describe(button.box));
    if (button.picture && button.text) {
      // A baked text may hang below or above its picture (the picture's height is its own), but never past its
      // sides, and it stays on the button.
      const engine::Rect& ink = button.text->ink;
      const bool fits = ink.minX() >= button.picture->minX() - kSlack &&
                        ink.maxX() <= button.picture->maxX() + kSlack && inside(ink, button.box);
      if (!fits)
        found.push_back("text does not fit its button: " + quoted(*button.text) + " on the picture " +
                        describe(*button.picture));
      continue;
    }
    for (const Text& text : texts) {
      if (bakedInto(text, screen) || !button.box.containsPoint({text.ink.midX(), text.ink.midY()})) continue;
      if (!inside(text.ink, button.box))
        found.push_back("text does not fit its button: " + quoted(text) + " on " + describe(button.box));
    }
  }
  // A text beside a button stays clear of it (the button's picture, for one that carries its own text).
  for (const Text& text : texts) {
    if (bakedInto(text, screen)) continue;
    for (const Button& button : screen.buttons) {
      const engine::Rect area = button.picture.value_or(button.box);
      if (!button.box.containsPoint({text.ink.midX(), text.ink.midY()}) && overlap(text.ink, area))
        found.push_back("text runs under a button: " + quoted(text) + " and " + button.name + " " + describe(area));
    }
  }
  return found;
}

}  // namespace layout
