#pragma once
// A node that lays a string out in a box, word by word, with line breaking, horizontal alignment, vertical
// centring, colour tags and inline images (see text_box_layout.h for the tags and the layout). Each word
// becomes a text label and each image a sprite from the sprite-frame cache, all children of the box; setting
// the string lays the box out again from scratch. The box's anchor is (0.5, 0.5) and its content size stays
// zero: the children stand between -anchorX and (1 - anchorX) times the box width around its position.
#include <memory>
#include <string>

#include "engine/geometry.h"
#include "engine/node.h"

namespace framework::menu {

class TextBox : public engine::Node {
 public:
  // No string: an empty box.
  TextBox();
  // Centred vertically.
  TextBox(std::string string, std::string fontName, int fontSize, engine::Size dimensions, int halignment,
          engine::Color3B color);

  // A 1000 by 1000 box, centred, white.
  static std::shared_ptr<TextBox> textBoxWithString(std::string string, std::string fontName, int fontSize);
  // White.
  static std::shared_ptr<TextBox> textBoxWithString(std::string string, std::string fontName, int fontSize,
                                                    engine::Size dimensions, int halignment);
  static std::shared_ptr<TextBox> textBoxWithString(std::string string, std::string fontName, int fontSize,
                                                    engine::Size dimensions, int halignment, engine::Color3B color);

  const std::string& string() const { return stringStore_; }
  void setString(std::string string);
  // The layout pass: every child is replaced.
  void refreshView();

  // Setting these does not lay the box out again.
  const std::string& stringStore() const { return stringStore_; }
  void setStringStore(std::string string) { stringStore_ = std::move(string); }
  const std::string& font() const { return font_; }
  void setFont(std::string font) { font_ = std::move(font); }

 private:
  std::string stringStore_;
  std::string font_;
  int size_ = 0;
  int horzAlign_ = 0;
  int vertAlign_ = 0;
  engine::Size boxSize_;
  engine::Color3B fontColor_ = engine::Color3B::black();
  float lineSpacing_ = 1;
};

}  // namespace framework::menu
