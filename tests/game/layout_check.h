#pragma once
// What a player sees of a screen, read off the running node tree, and the rules a finished screen keeps:
// - no two texts' ink overlaps, unless one is the other's outline (the same text at the same place);
// - no text and no button leaves the screen;
// - no text is cut by its own texture (ink running into the texture's edge, or lines beyond a boxed label);
// - every button's text lies on its button: a text baked into a button's picture stays within the picture's
//   width, and a text laid on a button stays within the button; other texts stay clear of the buttons;
// - a text laid on a picture keeps to its plain face: no outline or ornament of the picture (an edge, a sharp
//   step between neighbouring pixels) lies under its ink or within a point of it, and the ink stays on the
//   picture. For a button's text the picture is the button's image, for another text the nearest sprite that
//   holds it; a text placed on a clear part of the picture or off it (beside its ink) is not laid on it;
// - a text without an outline that is laid on no picture of its own stands on plain art: the topmost sprite drawn
//   beneath its place (a backdrop) has no edge under its ink or within a quarter of its height around it, so
//   that no stripe of the art strikes its letters through or underlines them, and that room lies on the art;
// - no scenery sprite is cut flat by its frame where a player sees it: a side of its frame that its ink meets
//   along part of its length lies on or beyond the screen's edge.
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
  // For a text laid on a picture (its button's image, or a sprite it is drawn over): the first place where the
  // picture is not plain under the ink or within a point of it.
  std::optional<engine::Rect> edge;
  bool onButton = false;
  // For a text laid on no picture of its own: the edge is where the art drawn beneath it is not plain under
  // the ink or within a quarter of the text's height around it.
  bool onArt = false;
};

struct Button {
  std::string name;
  engine::Rect box;
  // For a button whose picture carries its text: the picture's box and the text.
  std::optional<engine::Rect> picture;
  std::optional<Text> text;
};

// Where a scenery sprite's ink meets a side of its frame along part of that side: the art runs past its frame
// there and is cut flat. (Ink along a whole side is a straight side of the art, such as the water's surface.)
struct Cut {
  std::string side;     // "top", "bottom", "left" or "right"
  engine::Rect sprite;  // the sprite's box
  engine::Rect run;     // the run of ink along the side, a line in window points
};

struct Screen {
  std::vector<Text> texts;  // every visible text, those baked into buttons included
  std::vector<Button> buttons;
  std::vector<Cut> cuts;
};

// Reads the visible texts and menu buttons of the tree under root (hidden subtrees are skipped).
Screen read(engine::Node& root);
// A node that shows a text baked into its picture, read as that text.
std::optional<Text> textOf(engine::Node& node, const std::string& text);
// A text that a button's art carries (the button is one made by the game's button factory), drawn in one colour
// on the button's face: read where its picture shows that colour. Its face is checked as a laid text's is, except
// that the letters' colour and its blends with the face belong there. Null when the picture has no such ink.
std::optional<Text> letteringOf(engine::Node& button, const std::string& text, engine::Color3B colour);
// Adds the buttons of an overlay that draws them itself (boxes in window points); the texts that lie on them
// are their labels.
void addButtons(Screen& screen, const std::vector<engine::Rect>& boxes, const std::string& name);
// Adds the cuts of the visible sprites under a scenery layer.
void addScenery(Screen& screen, engine::Node& layer);
// The rules the screen breaks, one line each; empty for a clean screen.
std::vector<std::string> faults(const Screen& screen, engine::Size window);

}  // namespace layout
