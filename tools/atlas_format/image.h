// An RGBA8888 picture in memory, rows top to bottom: what the atlas tools rasterize, pack and decode.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace atlas {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes

  Image() = default;
  Image(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4, 0) {}

  std::uint8_t* at(int x, int y) { return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
  const std::uint8_t* at(int x, int y) const { return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
};

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};

// Multiplies colour by alpha (rounded), the form the engine's (ONE, ONE_MINUS_SRC_ALPHA) blend expects.
void premultiply(Image& image);

// The smallest rectangle holding every pixel with alpha > 0; a 1x1 rectangle at the origin for a blank image.
Rect opaqueBounds(const Image& image);

// A run of columns [first, end), counted from the left edge of the area it was found in.
struct ColumnRange {
  int first = 0, end = 0;
  bool operator==(const ColumnRange&) const = default;
};

// The widest run of columns of `area` in which every pixel is fully clear (all four channels 0); none when no
// column is. Of runs equally wide, the leftmost.
std::optional<ColumnRange> widestClearColumns(const Image& image, Rect area);

// The largest rectangle of `area` in which every pixel is fully opaque (alpha 255), its x and y counted from the
// area's top-left corner; none when no pixel is. Of rectangles equally large, the one whose bottom edge is highest
// (the first a scan of rows from the top completes), then the leftmost, then the tallest.
std::optional<Rect> largestOpaqueRect(const Image& image, Rect area);

// Copies `source`'s `area` into `target` with its top-left corner at (x, y).
void blit(const Image& source, Rect area, Image& target, int x, int y);

}  // namespace atlas
