#include "game/layout_check.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/director.h"
#include "engine/font_library.h"
#include "engine/label_ttf.h"
#include "engine/menu_item.h"
#include "game/layout_pictures.h"
#include "game/text_button.h"
#include "nodes/double_stroked_label.h"
#include "nodes/stroked_label.h"

namespace layout {
namespace {

// Points of slack in every comparison, for rounding to pixels.
constexpr float kSlack = 0.5f;

std::string describe(const engine::Rect& box) {
  std::ostringstream out;
  out.precision(1);
  out << std::fixed << "[" << box.minX() << ".." << box.maxX() << " x " << box.minY() << ".." << box.maxY() << "]";
  return out.str();
}

std::string quoted(const Text& text) { return "\"" + text.text + "\" " + describe(text.ink); }

// Where the node's ink lies: null for a node that draws nothing.
std::optional<Text> inkOf(engine::Node& node, const std::string& text, const engine::AffineTransform& toWorld) {
  const auto drawing = drawAlone(node);
  const auto ink = drawing ? drawing->inkBox() : std::nullopt;
  if (!ink) return std::nullopt;
  const float scale = drawing->scale, height = node.contentSize().height;
  const engine::Rect local{{ink->left / scale, height - ink->bottom / scale},
                           {(ink->right - ink->left) / scale, (ink->bottom - ink->top) / scale}};
  return Text{text, toWorld.apply(local), false, std::nullopt, false, false};
}

// The width and height in pixels of the ink of an image.
std::pair<int, int> inkExtent(const engine::Image& image) {
  const auto ink = boxOf(image.width, image.height, [&](int x, int y) {
    return image.pixels[(static_cast<size_t>(y) * image.width + x) * 4 + 3] >= kInkAlpha;
  });
  return ink ? std::pair{ink->right - ink->left, ink->bottom - ink->top} : std::pair{0, 0};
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

std::optional<Picture> buttonPicture(const game::TextButton& button, const engine::AffineTransform& buttonToWorld) {
  if (!button.pictureFrame()) return std::nullopt;
  auto drawing = drawAlone(*engine::Sprite::createWithSpriteFrame(button.pictureFrame()));
  if (!drawing) return std::nullopt;
  const engine::Vec2 origin = button.pictureArea().origin;
  return Picture{std::move(*drawing), engine::AffineTransform::translation(origin.x, origin.y).concat(buttonToWorld)};
}

// The picture a label is drawn over: its button's image, or else the nearest sprite above it that is no text.
std::optional<Picture> pictureBehind(const engine::Node& label, bool& onButton) {
  for (engine::Node* node = label.parent(); node; node = node->parent()) {
    if (auto* button = dynamic_cast<game::TextButton*>(node)) {
      onButton = true;
      return buttonPicture(*button, button->nodeToWorldTransform());
    }
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node); sprite && !dynamic_cast<engine::LabelTTF*>(node)) {
      onButton = false;
      return pictureOf(*sprite);
    }
  }
  return std::nullopt;
}

// The picture of a sprite that shows art (no text, not faded more than half) with ink at a place in window points.
std::optional<Picture> artAt(engine::Node& node, engine::Vec2 place) {
  auto* sprite = dynamic_cast<engine::Sprite*>(&node);
  if (!sprite || dynamic_cast<engine::LabelTTF*>(&node) || node.displayedOpacity() < 128 ||
      !node.nodeToWorldTransform().apply(engine::Rect{{0, 0}, node.contentSize()}).containsPoint(place))
    return std::nullopt;
  auto picture = pictureOf(*sprite);
  if (!picture || !picture->inkAt(place)) return std::nullopt;
  return picture;
}

// The topmost art at a place among the visible subtrees of children [0, end) of a node, the node's own picture
// coming between its children of negative z and the others, as a visit draws them.
std::optional<Picture> topArtAt(engine::Node& node, size_t end, bool withNode, engine::Vec2 place) {
  const auto& children = node.children();
  for (size_t i = end; i-- > 0;) {
    if (withNode && children[i]->zOrder() < 0) {
      withNode = false;
      if (auto art = artAt(node, place)) return art;
    }
    if (!children[i]->isVisible()) continue;
    if (auto art = topArtAt(*children[i], children[i]->children().size(), true, place)) return art;
  }
  return withNode ? artAt(node, place) : std::nullopt;
}

// The art drawn beneath a label at its place, within the tree under root: what a visit draws before the label.
std::optional<Picture> artBeneath(engine::Node& label, const engine::Node& root, engine::Vec2 place) {
  for (engine::Node* node = &label; node != &root && node->parent(); node = node->parent()) {
    engine::Node& parent = *node->parent();
    const auto& siblings = parent.children();
    const size_t index =
        std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == node; }) -
        siblings.begin();
    if (auto art = topArtAt(parent, index, node->zOrder() >= 0, place)) return art;
  }
  return std::nullopt;
}

// A text placed (its anchor point, in window points) on a picture's ink is laid on it and keeps to its face; one
// placed beside the ink, on the picture's clear margin or off its side, is not.
std::optional<engine::Rect> edgeUnder(const Picture& picture, engine::Vec2 place, const engine::Rect& ink) {
  return picture.inkAt(place) ? edgeNear(picture, ink) : std::nullopt;
}

// A text on art that was not made to hold it (a backdrop drawn beneath it) keeps this share of its height clear
// of the art's edges all round: a stripe that close reads as striking the letters through or underlining them.
constexpr float kArtRoomOfHeight = 0.25f;

// An outlined text carries a plain ground of its own, its outline, between its letters and whatever lies beneath.
bool outlined(const engine::LabelTTF& label) {
  if (const auto* stroked = dynamic_cast<const nodes::StrokedLabel*>(&label)) return stroked->outlineSize() > 0;
  if (const auto* doubled = dynamic_cast<const nodes::DoubleStrokedLabel*>(&label))
    return doubled->outline1Size() > 0 || doubled->outline2Size() > 0;
  return false;
}

// A text laid on a picture keeps to its face; a text without an outline laid on no picture of its own stands on
// plain parts of the art drawn beneath it.
void readGround(engine::LabelTTF& label, const engine::Node& root, Text& text) {
  const engine::Vec2 place = label.convertToWorldSpace(label.anchorPointInPoints());
  if (const auto picture = pictureBehind(label, text.onButton); picture && picture->inkAt(place)) {
    text.edge = edgeNear(*picture, text.ink);
    return;
  }
  if (outlined(label)) return;
  if (const auto art = artBeneath(label, root, place)) {
    text.onArt = true;
    text.edge = edgeNear(*art, text.ink, std::max(kClearance, kArtRoomOfHeight * text.ink.size.height));
  }
}

void readTree(engine::Node& node, const engine::Node& root, Screen& screen) {
  if (!node.isVisible()) return;
  // A text more than half faded is on its way out (a counter making room for the next), not read.
  if (auto* label = dynamic_cast<engine::LabelTTF*>(&node);
      label && !label->string().empty() && label->displayedOpacity() >= 128) {
    if (auto text = inkOf(*label, label->string(), label->nodeToWorldTransform())) {
      text->cut = glyphsCut(*label) || linesOverflow(*label);
      readGround(*label, root, *text);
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
      const engine::AffineTransform labelToWorld = label.nodeToParentTransform().concat(toWorld);
      button.text = inkOf(label, label.string(), labelToWorld);
      if (button.text) {
        button.text->cut = glyphsCut(label);
        button.text->onButton = true;
        if (const auto picture = buttonPicture(*textButton, toWorld))
          button.text->edge = edgeUnder(*picture, labelToWorld.apply(label.anchorPointInPoints()), button.text->ink);
        screen.texts.push_back(*button.text);
      }
    }
    screen.buttons.push_back(button);
  }
  for (const auto& child : node.children()) readTree(*child, root, screen);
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

// The runs of a sprite's ink along its frame's sides that cover only part of a side.
void addCuts(const engine::Sprite& sprite, Screen& screen) {
  const auto picture = pictureOf(sprite);
  if (!picture) return;
  for (const SideRun& run : partSideRuns(*picture)) screen.cuts.push_back({run.side, picture->whole(), run.run});
}

void readScenery(engine::Node& node, Screen& screen) {
  if (!node.isVisible()) return;
  if (auto* sprite = dynamic_cast<engine::Sprite*>(&node); sprite && !dynamic_cast<engine::LabelTTF*>(&node))
    addCuts(*sprite, screen);
  for (const auto& child : node.children()) readScenery(*child, screen);
}

}  // namespace

Screen read(engine::Node& root) {
  Screen screen;
  readTree(root, root, screen);
  return screen;
}

std::optional<Text> textOf(engine::Node& node, const std::string& text) {
  if (!node.isVisible()) return std::nullopt;
  return inkOf(node, text, node.nodeToWorldTransform());
}

void addScenery(Screen& screen, engine::Node& layer) { readScenery(layer, screen); }

std::optional<Text> letteringOf(engine::Node& button, const std::string& text, engine::Color3B colour) {
  auto* textButton = dynamic_cast<game::TextButton*>(&button);
  if (!textButton || !button.isVisible()) return std::nullopt;
  const auto picture = buttonPicture(*textButton, button.nodeToWorldTransform());
  const auto lettering = picture ? letteringIn(*picture, {colour.r, colour.g, colour.b}) : std::nullopt;
  if (!lettering) return std::nullopt;
  return Text{text, lettering->ink, false, lettering->offFace, true, false};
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
    if (texts[i].edge)
      found.push_back((texts[i].onArt      ? "text stands on busy art: "
                       : texts[i].onButton ? "text leaves its button's face: "
                                           : "text runs into its picture's edges: ") +
                      quoted(texts[i]) + " at " + describe(*texts[i].edge));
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
  for (const Cut& cut : screen.cuts) {
    const bool seen = cut.run.maxX() > kSlack && cut.run.minX() < window.width - kSlack && cut.run.maxY() > kSlack &&
                      cut.run.minY() < window.height - kSlack;
    if (seen)
      found.push_back("scenery cut by its frame's edge: the " + cut.side + " side of the sprite at " +
                      describe(cut.sprite) + " along " + describe(cut.run));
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
