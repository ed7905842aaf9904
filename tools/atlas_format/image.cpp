#include "image.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace atlas {

void premultiply(Image& image) {
  for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
    const unsigned alpha = image.pixels[i + 3];
    for (int c = 0; c < 3; ++c)
      image.pixels[i + c] = static_cast<std::uint8_t>((image.pixels[i + c] * alpha + 127) / 255);
  }
}

Rect opaqueBounds(const Image& image) {
  int left = image.width, top = image.height, right = -1, bottom = -1;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (image.at(x, y)[3] == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return {0, 0, 1, 1};
  return {left, top, right - left + 1, bottom - top + 1};
}

std::optional<ColumnRange> widestClearColumns(const Image& image, Rect area) {
  auto clear = [&](int column) {
    for (int y = area.y; y < area.y + area.height; ++y) {
      const std::uint8_t* pixel = image.at(area.x + column, y);
      if (pixel[0] | pixel[1] | pixel[2] | pixel[3]) return false;
    }
    return true;
  };
  std::optional<ColumnRange> widest;
  for (int column = 0; column < area.width;) {
    if (!clear(column)) {
      ++column;
      continue;
    }
    const int first = column;
    while (column < area.width && clear(column)) ++column;
    if (!widest || column - first > widest->end - widest->first) widest = ColumnRange{first, column};
  }
  return widest;
}

std::optional<Rect> largestOpaqueRect(const Image& image, Rect area) {
  // Row by row, each column's height is its run of opaque pixels ending on that row; the largest rectangle with
  // its bottom edge on the row is then the largest under that histogram, which one pass with a stack of rising
  // heights finds. Each rectangle that cannot grow is met with its full extent, so the tie rule sees them all.
  std::vector<int> heights(static_cast<std::size_t>(area.width) + 1, 0);  // the last stays 0 to empty the stack
  std::vector<int> rising;                                                // columns of strictly rising heights
  std::optional<Rect> largest;
  int largestArea = 0;
  for (int row = 0; row < area.height; ++row) {
    for (int column = 0; column < area.width; ++column) {
      const bool opaque = image.at(area.x + column, area.y + row)[3] == 255;
      heights[column] = opaque ? heights[column] + 1 : 0;
    }
    rising.clear();
    for (int column = 0; column <= area.width; ++column) {
      while (!rising.empty() && heights[rising.back()] >= heights[column]) {
        const int height = heights[rising.back()];
        rising.pop_back();
        const int left = rising.empty() ? 0 : rising.back() + 1;
        const Rect candidate{left, row - height + 1, column - left, height};
        const int candidateArea = candidate.width * candidate.height;
        // Rows come top to bottom, so an equal rectangle from an earlier row stays.
        const bool better = candidateArea > largestArea ||
                            (candidateArea == largestArea && largest && largest->y + largest->height - 1 == row &&
                             (left < largest->x || (left == largest->x && height > largest->height)));
        if (candidateArea > 0 && better) {
          largest = candidate;
          largestArea = candidateArea;
        }
      }
      rising.push_back(column);
    }
  }
  return largest;
}

void blit(const Image& source, Rect area, Image& target, int x, int y) {
  for (int row = 0; row < area.height; ++row) {
    std::memcpy(target.at(x, y + row), source.at(area.x, area.y + row), static_cast<std::size_t>(area.width) * 4);
  }
}

}  // namespace atlas
