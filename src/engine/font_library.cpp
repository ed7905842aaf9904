/*
 * Maps font names to font files, opens them with FreeType, and uses them to measure text and
 * render it into premultiplied RGBA images. Impl caches each name's resolved file and glyph scale,
 * and each opened face, including failures, so a missing font or file is logged only once. Both
 * public text methods take mutex_ before touching these caches or a face's pixel size. Measuring
 * and rendering share the same UTF-8 decoding, line layout and line metrics, so the sizes they
 * produce agree at the same scale.
 */
#include "engine/font_library.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/director.h"
#include "os/bundle.h"
#include "os/log.h"

namespace engine {
namespace {

struct FontName {
  const char* name;
  const char* file;
  // The file's glyphs are drawn at the requested point size times glyphScale.
  float glyphScale = 1;  // the size the file's glyphs are drawn at, for each point asked for
};

// The fonts the game's text asks for and the bundled files that serve them. "Gomo" is a display face whose line is
// about four fifths of its point size: the game's layouts stack its labels by their height (the score rows above the
// best-combo title), and the bundled sans, drawn at the full size, would make every such label a quarter taller.
constexpr FontName kFontFiles[] = {
    {"Gomo", "Fonts/Gomo.ttf", 0.75f},
    {"Marker Felt", "Fonts/MarkerFelt.ttf"},
    {"Arial", "Fonts/Sans.ttf"},
    {"Optima-ExtraBlack", "Fonts/Gomo.ttf"},
};
constexpr const char* kDefaultFontFile = "Fonts/Gomo.ttf";
constexpr const char* kSystemFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Malformed bytes become U+FFFD and decoding resumes at the next byte, so each bad byte yields one
// replacement character.
std::u32string decodeUtf8(const std::string& text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the count of continuation bytes: 0 for ASCII, and 1 to 3 for
    // the 110, 1110 and 11110 prefixes. Any other lead byte, including a stray continuation byte,
    // gives -1.
    const int extra = byte < 0x80 ? 0 : (byte >> 5) == 6 ? 1 : (byte >> 4) == 14 ? 2 : (byte >> 3) == 30 ? 3 : -1;
    // For a multi-byte lead this rejects a sequence cut off by the end of the string. For ASCII
    // the added 1 makes the test never true.
    if (extra < 0 || i + extra >= text.size() + (extra == 0)) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    // The mask keeps the payload bits of the lead byte: 0x1f, 0x0f or 0x07 for 1, 2 or 3 extra
    // bytes.
    char32_t code = extra == 0 ? byte : byte & (0x3f >> extra);
    bool valid = true;
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = valid && (next & 0xc0) == 0x80;
      code = (code << 6) | (next & 0x3f);
    }
    out.push_back(valid ? code : U'\uFFFD');
    // On an invalid continuation only the lead byte is consumed, so the following bytes are
    // decoded again as new leads.
    i += valid ? extra + 1 : 1;
  }
  return out;
}

struct Line {
  std::u32string text;
  int width = 0;  // pixels
};

}  // namespace

struct FontLibrary::Impl {
  struct Font {
    std::filesystem::path file;
    float glyphScale = 1;
  };

  FT_Library library = nullptr;
  std::map<std::filesystem::path, FT_Face> faces;
  std::map<std::string, Font> resolved;

  ~Impl() {
    for (auto& [path, face] : faces) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }

  // The result is cached per name, including a fallback or an empty path, so the error below is
  // logged once per name.
  const Font& resolve(const std::string& fontName) {
    if (auto known = resolved.find(fontName); known != resolved.end()) return known->second;
    std::optional<std::filesystem::path> file;
    float glyphScale = 1;
    for (const FontName& entry : kFontFiles) {
      if (fontName != entry.name) continue;
      file = os::Bundle::pathFor(entry.file);
      glyphScale = entry.glyphScale;
    }
    // Unknown names, and known names whose bundled file is not found, fall back to the default
    // bundled font and then to the system font.
    if (!file) {
      file = os::Bundle::pathFor(kDefaultFontFile);
      if (!file && std::filesystem::exists(kSystemFallbackFont)) file = kSystemFallbackFont;
      os::logf("#Error: no font file for font \"%s\", using %s", fontName.c_str(),
               file ? file->filename().string().c_str() : "nothing");
    }
    return resolved[fontName] = {file.value_or(std::filesystem::path()), glyphScale};
  }

  FT_Face face(const std::filesystem::path& file) {
    if (file.empty()) return nullptr;
    if (auto open = faces.find(file); open != faces.end()) return open->second;
    FT_Face face = nullptr;
    // FreeType is initialised on first use, and initialisation is tried again on later calls if it
    // failed.
    if (!library && FT_Init_FreeType(&library) != 0) library = nullptr;
    if (!library || FT_New_Face(library, file.c_str(), 0, &face) != 0) {
      os::logf("#Error: cannot open font file %s", file.string().c_str());
      // A failed open is cached as null, so callers get null without a retry or a second log
      // entry.
      return faces[file] = nullptr;
    }
    return faces[file] = face;
  }

  // Returns the pen advance in whole pixels. FreeType gives kerning and advances in 1/64 pixel,
  // hence the shifts by 6. If the glyph cannot load, only the kerning counts.
  int advance(FT_Face face, char32_t previous, char32_t code) {
    const FT_UInt glyph = FT_Get_Char_Index(face, code);
    int kerning = 0;
    if (previous && FT_HAS_KERNING(face)) {
      FT_Vector delta{};
      FT_Get_Kerning(face, FT_Get_Char_Index(face, previous), glyph, FT_KERNING_DEFAULT, &delta);
      kerning = static_cast<int>(delta.x >> 6);
    }
    if (FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT) != 0) return kerning;
    return kerning + static_cast<int>(face->glyph->advance.x >> 6);
  }

  // Sums advances with kerning against the previous character, the same pen steps renderText
  // takes.
  int width(FT_Face face, const std::u32string& text) {
    int total = 0;
    char32_t previous = 0;
    for (char32_t code : text) {
      total += advance(face, previous, code);
      previous = code;
    }
    return total;
  }

  // Splits at '\n' and wraps at spaces to the width limit (0: no limit).
  std::vector<Line> layOut(FT_Face face, const std::u32string& text, int maxWidth) {
    std::vector<Line> lines;
    std::u32string paragraph;
    auto finishParagraph = [&] {
      if (maxWidth <= 0) {
        lines.push_back({paragraph, width(face, paragraph)});
        return;
      }
      std::u32string current;
      size_t i = 0;
      // Running to i == size makes the text after the last space, or an empty word after a
      // trailing space, the last word. An empty paragraph gives one empty line, so "a\n\nb" lays
      // out as three lines.
      while (i <= paragraph.size()) {
        const size_t space = std::min(paragraph.find(U' ', i), paragraph.size());
        const std::u32string word = paragraph.substr(i, space - i);
        const std::u32string candidate = current.empty() ? word : current + U' ' + word;
        // The first word on a line is always taken, even when too wide; the break below then
        // splits it.
        if (current.empty() || width(face, candidate) <= maxWidth) {
          current = candidate;
        } else {
          lines.push_back({current, width(face, current)});
          current = word;
        }
        // A word alone wider than the limit is broken between characters.
        while (width(face, current) > maxWidth && current.size() > 1) {
          size_t fit = 1;
          while (fit < current.size() && width(face, current.substr(0, fit + 1)) <= maxWidth) ++fit;
          lines.push_back({current.substr(0, fit), width(face, current.substr(0, fit))});
          current.erase(0, fit);
        }
        // Moves past the space. Runs of spaces give empty words, which join as extra spaces.
        i = space + 1;
      }
      lines.push_back({current, width(face, current)});
    };
    for (char32_t code : text) {
      if (code == U'\n') {
        finishParagraph();
        paragraph.clear();
      } else {
        paragraph.push_back(code);
      }
    }
    finishParagraph();
    return lines;
  }
};

FontLibrary::FontLibrary() : impl_(std::make_unique<Impl>()) {}
FontLibrary::~FontLibrary() = default;

std::filesystem::path FontLibrary::fontFileFor(const std::string& fontName) {
  // The lock covers the shared name cache.
  std::lock_guard lock(mutex_);
  return impl_->resolve(fontName).file;
}

namespace {

struct Metrics {
  int lineHeight = 0;
  int ascender = 0;
};

// A line is the face's typographic ascender over its descender: room for its capitals, digits, ascenders and
// descenders. The other line box that fonts carry is sized for the tallest accented capital and the deepest mark
// below, which the game's texts never use; it would make every label a sixth taller than its text. A face without
// typographic values has only that one.
Metrics setPixelSize(FT_Face face, float pixels) {
  // Rounds to whole pixels, at least 1.
  const auto size = static_cast<FT_UInt>(std::max(1.f, std::round(pixels)));
  FT_Set_Pixel_Sizes(face, 0, size);
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 && os2->version != 0xFFFF && os2->sTypoAscender > 0 && face->units_per_EM > 0) {
    // Example: at 32 pixels with 1000 units per em, a typographic ascender of 800 and descender of
    // -200 give an ascender of ceil(25.6) = 26 and a descender of ceil(6.4) = 7, so a line of 33
    // pixels.
    const double pixelsPerUnit = static_cast<double>(size) / face->units_per_EM;
    const int ascender = static_cast<int>(std::ceil(os2->sTypoAscender * pixelsPerUnit));
    // The typographic descender is negative below the baseline, so it is negated. A positive value
    // adds nothing, since the line only grows by a descender below the baseline.
    const int descender = static_cast<int>(std::ceil(-os2->sTypoDescender * pixelsPerUnit));
    return {ascender + std::max(descender, 0), ascender};
  }
  // The size metrics are in 1/64 pixel.
  return {static_cast<int>(std::ceil(face->size->metrics.height / 64.0)),
          static_cast<int>(std::ceil(face->size->metrics.ascender / 64.0))};
}

}  // namespace

Size FontLibrary::measureText(const std::string& text, const TextLayout& layout) {
  // A fully fixed box is returned as is, without opening the font.
  if (layout.dimensions.width > 0 && layout.dimensions.height > 0) return layout.dimensions;
  // Measured at the pixel size the text is rendered at, so measuring and drawing agree.
  const float scale = Director::instance().contentScaleFactor();
  std::lock_guard lock(mutex_);
  const Impl::Font& font = impl_->resolve(layout.fontName);
  FT_Face face = impl_->face(font.file);
  // With no usable face or no text, the height is 0 and the fixed width, or 0, is kept.
  if (face == nullptr || text.empty()) return {layout.dimensions.width, 0};
  // Example: 20 points with glyph scale 0.75 at content scale 2 sets a 30-pixel size.
  const Metrics metrics = setPixelSize(face, layout.fontSize * font.glyphScale * scale);
  const auto lines = impl_->layOut(face, decodeUtf8(text), static_cast<int>(layout.dimensions.width * scale));
  int widest = 0;
  for (const Line& line : lines) widest = std::max(widest, line.width);
  // Measured pixels are divided by the scale to return points; a fixed dimension is kept as given.
  const float width = layout.dimensions.width > 0 ? layout.dimensions.width : widest / scale;
  const float height = layout.dimensions.height > 0 ? layout.dimensions.height
                                                    : static_cast<float>(lines.size() * metrics.lineHeight) / scale;
  return {width, height};
}

// scale is the caller's pixels per point, not the director's, so the image size follows it.
std::optional<Image> FontLibrary::renderText(const std::string& text, const TextLayout& layout, float scale) {
  std::lock_guard lock(mutex_);
  const Impl::Font& font = impl_->resolve(layout.fontName);
  FT_Face face = impl_->face(font.file);
  // Only a missing face gives no image; every other case returns an image, possibly 0 x 0.
  if (face == nullptr) return std::nullopt;
  Image image;
  image.premultiplied = true;
  // Empty text without a fixed box returns an image with no pixels.
  if (text.empty() && !(layout.dimensions.width > 0 && layout.dimensions.height > 0)) return image;

  const Metrics metrics = setPixelSize(face, layout.fontSize * font.glyphScale * scale);
  const auto lines = impl_->layOut(face, decodeUtf8(text), static_cast<int>(layout.dimensions.width * scale));
  int widest = 0;
  for (const Line& line : lines) widest = std::max(widest, line.width);
  const int textHeight = static_cast<int>(lines.size()) * metrics.lineHeight;
  // A fixed dimension is converted to pixels and rounded up; otherwise the image is exactly as
  // wide as the widest line.
  image.width = layout.dimensions.width > 0 ? static_cast<int>(std::ceil(layout.dimensions.width * scale)) : widest;
  image.height =
      layout.dimensions.height > 0 ? static_cast<int>(std::ceil(layout.dimensions.height * scale)) : textHeight;
  if (image.width <= 0 || image.height <= 0) {
    image.width = image.height = 0;
    return image;
  }
  // Starts fully transparent; glyphs only add coverage.
  image.pixels.assign(static_cast<size_t>(image.width) * image.height * 4, 0);

  int top = 0;
  // Top alignment keeps 0. When the text is taller than a fixed box, top goes negative and the
  // rows outside are clipped below.
  if (layout.verticalAlignment == VerticalTextAlignment::Center) top = (image.height - textHeight) / 2;
  if (layout.verticalAlignment == VerticalTextAlignment::Bottom) top = image.height - textHeight;
  for (size_t row = 0; row < lines.size(); ++row) {
    const Line& line = lines[row];
    int penX = 0;
    if (layout.alignment == TextAlignment::Center) penX = (image.width - line.width) / 2;
    if (layout.alignment == TextAlignment::Right) penX = image.width - line.width;
    // The baseline sits one ascender below the top of its line.
    const int baseline = top + static_cast<int>(row) * metrics.lineHeight + metrics.ascender;
    char32_t previous = 0;
    for (char32_t code : line.text) {
      const FT_UInt glyph = FT_Get_Char_Index(face, code);
      if (previous && FT_HAS_KERNING(face)) {
        FT_Vector delta{};
        FT_Get_Kerning(face, FT_Get_Char_Index(face, previous), glyph, FT_KERNING_DEFAULT, &delta);
        penX += static_cast<int>(delta.x >> 6);
      }
      previous = code;
      // Kerning is applied and the previous character updated before loading, so a glyph that
      // fails to load still keeps the pairs around it right, though its own advance is lost.
      if (FT_Load_Glyph(face, glyph, FT_LOAD_RENDER) != 0) continue;
      const FT_GlyphSlot slot = face->glyph;
      const FT_Bitmap& bitmap = slot->bitmap;
      for (unsigned y = 0; y < bitmap.rows; ++y) {
        // bitmap_top is the bitmap's height above the baseline.
        const int py = baseline - slot->bitmap_top + static_cast<int>(y);
        if (py < 0 || py >= image.height) continue;
        for (unsigned x = 0; x < bitmap.width; ++x) {
          const int px = penX + slot->bitmap_left + static_cast<int>(x);
          if (px < 0 || px >= image.width) continue;
          const uint8_t coverage = bitmap.buffer[y * bitmap.pitch + x];
          uint8_t* pixel = &image.pixels[(static_cast<size_t>(py) * image.width + px) * 4];
          // Overlapping glyphs keep the larger coverage rather than adding up. Writing the
          // coverage into all four channels gives premultiplied white.
          const uint8_t value = std::max(pixel[3], coverage);
          pixel[0] = pixel[1] = pixel[2] = pixel[3] = value;
        }
      }
      // Advances by the glyph's width in whole pixels, matching the widths layOut measured.
      penX += static_cast<int>(slot->advance.x >> 6);
    }
  }
  return image;
}

}  // namespace engine
