#pragma once
// What a player sees of a screen, read off the running node tree, and the rules a finished screen keeps:
// - no two texts' ink overlaps, unless one is the other's outline (the same text at the same place);
// - no text and no button leaves the screen;
// - no text is cut by its own texture (ink running into the texture's edge, or lines beyond a boxed label);
// - every button's text lies on its button: a text baked into a button's picture stays within the picture's
//   width, and a text laid on a button stays within the button; other texts stay clear of the buttons.
// A text's ink is where its texture is drawn opaque enough to read, found by drawing the label alone; boxes are
// in window points (origin bottom-left).
#include <optional>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/node.h"

namespace layout {

struct Text {
  std::string text;
  engine::Rect ink;
  bool cut = false;
};

struct Button {
  std::string name;
  engine::Rect box;
  // For a button whose picture carries its text: the picture's box and the text.
  std::optional<engine::Rect> picture;
  std::optional<Text> text;
};

struct Screen {
  std::vector<Text> texts;  // every visible text, those baked into buttons included
  std::vector<Button> buttons;
};

// Reads the visible texts and menu buttons of the tree under root (hidden subtrees are skipped).
Screen read(engine::Node& root);
// A node that shows a text baked into its picture, read as that text.
std::optional<Text> textOf(engine::Node& node, const std::string& text);
// Adds the buttons of an overlay that draws them itself (boxes in window points); the texts that lie on them
// are their labels.
void addButtons(Screen& screen, const std::vector<engine::Rect>& boxes, const std::string& name);
// The rules the screen breaks, one line each; empty for a clean screen.
std::vector<std::string> faults(const Screen& screen, engine::Size window);

}  // namespace layout
