#pragma once
// A text label: a sprite that shows its text rendered with FreeType (see font_library.h), white glyphs tinted
// by the node's colour. The image is kept in the label atlas (image_atlas.h), shared with other labels. Changing
// the text, font, size, dimensions or alignment renders the image again; setting an equal value does not.
#include <memory>
#include <string>

#include "engine/font_library.h"
#include "engine/sprite.h"

namespace engine {

class LabelTTF : public Sprite {
 public:
  static std::shared_ptr<LabelTTF> create(const std::string& text, const std::string& fontName, float fontSize);
  // A label in a box of `dimensions` points, its lines aligned inside it.
  static std::shared_ptr<LabelTTF> create(const std::string& text, const std::string& fontName, float fontSize,
                                          Size dimensions, TextAlignment alignment,
                                          VerticalTextAlignment verticalAlignment = VerticalTextAlignment::Top);

  // Makes the label without rendering; the factories render it once made.
  LabelTTF(std::string text, std::string fontName, float fontSize, Size dimensions = {},
           TextAlignment alignment = TextAlignment::Center,
           VerticalTextAlignment verticalAlignment = VerticalTextAlignment::Top);

  const std::string& string() const { return text_; }
  // Renders the new text (always, even when equal).
  virtual void setString(const std::string& text);

  const std::string& fontName() const { return layout_.fontName; }
  void setFontName(const std::string& fontName);
  float fontSize() const { return layout_.fontSize; }
  void setFontSize(float fontSize);
  Size dimensions() const { return layout_.dimensions; }
  void setDimensions(Size dimensions);
  TextAlignment horizontalAlignment() const { return layout_.alignment; }
  void setHorizontalAlignment(TextAlignment alignment);
  VerticalTextAlignment verticalAlignment() const { return layout_.verticalAlignment; }
  void setVerticalAlignment(VerticalTextAlignment alignment);

  // Nearest-pixel filtering of the text (renders it again); linear is the default.
  void setAliasTexParameters();
  bool aliased() const { return aliased_; }

  // Renders the plain text image for the current text and settings; the texture and content size follow it.
  // An empty text shows nothing and has a zero content size. Every re-render of the setters comes through
  // here, so subclasses that show an image of their own can tell when the plain text replaced it.
  virtual void updateTexture();
  // How many times the text image was rendered (tests count redraws with it).
  int renderCount() const { return renderCount_; }

 protected:
  // Stores the text without rendering it, for subclasses that make their own image.
  void setStringWithoutRendering(std::string text) { text_ = std::move(text); }
  // Stores the font size without rendering.
  void setFontSizeWithoutRendering(float fontSize) { layout_.fontSize = fontSize; }

 private:
  std::string text_;
  TextLayout layout_;
  bool aliased_ = false;
  int renderCount_ = 0;
};

}  // namespace engine
