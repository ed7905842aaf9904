#pragma once
// An RGBA colour with components in [0, 1].

namespace skeleton {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
};

}  // namespace skeleton
