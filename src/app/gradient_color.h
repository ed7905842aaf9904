#pragma once
// A colour stop of a gradient: its place along the gradient and its colour.
#include <cstdint>

namespace app {

struct GradientColor {
  float position = 0;
  uint8_t r = 0, g = 0, b = 0, a = 0;

  // Opaque black at the gradient's end.
  static GradientColor defaultColor() { return {1.0f, 0, 0, 0, 255}; }
};

}  // namespace app
