#pragma once
// The texture region a region attachment draws: its texture coordinates and its size in pixels, untrimmed
// size and trim offsets included. The attachment keeps its own copy.
#include <string>

namespace skeleton {

struct AtlasRegion {
  std::string name;
  int width = 0, height = 0;  // the stored (possibly trimmed) part, in pixels
  float u = 0, v = 0, u2 = 1, v2 = 1;
  int offsetX = 0, offsetY = 0;  // of the stored part inside the untrimmed image, pixels, from the bottom left
  int originalWidth = 0, originalHeight = 0;
  bool rotate = false;  // stored a quarter turn clockwise in the texture
};

}  // namespace skeleton
