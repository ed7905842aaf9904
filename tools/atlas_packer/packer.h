// Places rectangles into the smallest power-of-two texture that holds them all (stb_rect_pack's skyline packer).
#pragma once

#include <optional>
#include <vector>

#include "atlas_format/image.h"

namespace atlas {

struct Packing {
  int width = 0, height = 0;
  std::vector<Rect> places;  // one per input size, same order; width/height are the input's
};

// Each input is grown by `padding` pixels on its right and bottom (plus a border of `padding` around the
// texture) so that linear filtering never bleeds one frame into the next.
std::optional<Packing> packRects(const std::vector<std::pair<int, int>>& sizes, int padding, int maxSide);

}  // namespace atlas
