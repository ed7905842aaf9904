#pragma once
// The layout of a text box: a string cut into words and inline tags, placed word by word in a box with line
// breaking, horizontal alignment and vertical centring. Pure: it measures through the caller's functions and
// returns the pieces to draw, so the box node only turns pieces into labels and sprites.
//
// Tags stand between "[" and "]": "[color=RRGGBB]" colours the following words (anything but six hex digits
// gives white), "[/color]" restores the box's colour, and "[img=frame;x=..;y=..;width=..;scale=..]" places a
// sprite frame in the flow, x and y offsetting it, width adding to its advance. Other tags show nothing. A word
// keeps the blank that ends it; a line feed has no special meaning.
//
// Coordinates: pieces are anchored at their bottom-left; the first line stands at y 0 and lines go down by
// the line height times the spacing. Lines are aligned between -anchorX * width and (1 - anchorX) * width.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/geometry.h"

namespace framework::menu {

struct TextBoxStyle {
  engine::Size box;
  int horizontalAlignment = 0;  // 0 left, 1 centre, 2 right; other values leave lines unaligned
  int verticalAlignment = 0;    // 1 centres the block of lines on y 0
  float anchorX = 0.5f;
  float lineSpacing = 1;
  engine::Color3B color = engine::Color3B::white();
};

struct TextBoxMetrics {
  // The size of a text in the box's font; a single blank gives the blank width and the line height.
  std::function<engine::Size(const std::string&)> measure;
  // The width of a sprite frame, or nothing when there is no such frame.
  std::function<std::optional<float>(const std::string&)> imageWidth;
};

struct TextBoxPiece {
  enum class Kind { word, image };
  Kind kind = Kind::word;
  std::string content;  // the word's text, or the image's frame name
  engine::Point position;
  engine::Color3B color;  // words only
  float scale = 1;
};

std::vector<TextBoxPiece> layOutTextBox(std::string_view text, const TextBoxStyle& style,
                                        const TextBoxMetrics& metrics);

}  // namespace framework::menu
