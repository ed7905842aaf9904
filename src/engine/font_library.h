#pragma once
// Text rasterised with FreeType from the bundle's TrueType fonts, for labels and for measuring text.
//
// Font names are the ones the game asks for ("Gomo", "Marker Felt", ...); a small table maps each to a font
// file of the bundle folder "Fonts" and the size its glyphs are drawn at. A name without a file falls back to the
// bundled default font (one log line per name), and without any bundled font to the system's DejaVu Sans Bold, so
// text always shows.
//
// Text is laid out in lines, each as tall as the face's typographic ascender and descender: '\n' breaks a line,
// and a width limit wraps at spaces (a word longer than the limit is broken between characters). Safe from any
// thread.
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/geometry.h"
#include "engine/image.h"
#include "os/service.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };
enum class VerticalTextAlignment { Top, Center, Bottom };

struct TextLayout {
  std::string fontName;
  float fontSize = 12;  // points
  Size dimensions;      // points; a zero width lays the text out unwrapped, a zero height fits the lines
  TextAlignment alignment = TextAlignment::Center;
  VerticalTextAlignment verticalAlignment = VerticalTextAlignment::Top;
};

class FontLibrary : public os::Service<FontLibrary> {
 public:
  // The font file for a name: the mapped bundle file, else the default (logged once per name), else empty.
  std::filesystem::path fontFileFor(const std::string& fontName);

  // The size in points of the text laid out as `layout` says (dimensions, when given, are the result).
  Size measureText(const std::string& text, const TextLayout& layout);
  // White text whose alpha is the glyph coverage, premultiplied, rendered at `scale` pixels per point into an
  // image of the measured size. An empty image for an empty text; nothing (one log line) without a usable font.
  std::optional<Image> renderText(const std::string& text, const TextLayout& layout, float scale);

  ~FontLibrary();

 private:
  friend os::Service<FontLibrary>;
  FontLibrary();
  struct Impl;
  std::mutex mutex_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
