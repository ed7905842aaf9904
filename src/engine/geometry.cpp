/*
 * Out-of-line geometry helpers that need <cmath> or <algorithm>: vector length, rectangle union,
 * the bounding box of a transformed rectangle, rotation and inversion of affine transforms, the
 * column-major 4x4 export for GL, and float-to-byte colour conversion.
 */
#include "engine/geometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Vec2::length() const { return std::sqrt(lengthSquared()); }

Rect Rect::unionWith(const Rect& o) const {
  const float x0 = std::min(minX(), o.minX()), y0 = std::min(minY(), o.minY());
  const float x1 = std::max(maxX(), o.maxX()), y1 = std::max(maxY(), o.maxY());
  return {x0, y0, x1 - x0, y1 - y0};
}

// The matrix {cos, sin, -sin, cos} maps (1, 0) to (cos, sin), so 90 degrees takes (1, 0) to (0,
// 1), counter-clockwise.
AffineTransform AffineTransform::rotation(float radians) {
  const float s = std::sin(radians), c = std::cos(radians);
  return {c, s, -s, c, 0, 0};
}

AffineTransform AffineTransform::invert() const {
  const float det = a * d - b * c;
  // Only an exactly zero determinant takes this path; a nearly singular one still inverts, to very
  // large values.
  if (det == 0) return *this;
  const float k = 1 / det;
  // Example: a = d = 2, tx = 4 gives det 4, k 0.25, inverse a = d = 0.5, tx = -2, so (6, 0) maps
  // back to (1, 0).
  return {k * d, -k * b, -k * c, k * a, k * (c * ty - d * tx), k * (b * tx - a * ty)};
}

Rect AffineTransform::apply(const Rect& r) const {
  const Vec2 corners[4] = {apply(Vec2{r.minX(), r.minY()}), apply(Vec2{r.maxX(), r.minY()}),
                           apply(Vec2{r.minX(), r.maxY()}), apply(Vec2{r.maxX(), r.maxY()})};
  // All four corners are needed because a rotation can put any of them at an extreme.
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const Vec2& p : corners) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

void AffineTransform::toMatrix4(float out[16]) const {
  // The translation lands in elements 12 and 13, the fourth column.
  const float m[16] = {a, b, 0, 0, c, d, 0, 0, 0, 0, 1, 0, tx, ty, 0, 1};
  std::copy(m, m + 16, out);
}

// The clamp comes first, so out-of-range floats saturate at 0 or 255; lround takes 0.5 * 255 =
// 127.5 to 128.
static uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); }

Color4B::Color4B(const Color4F& c) : r(toByte(c.r)), g(toByte(c.g)), b(toByte(c.b)), a(toByte(c.a)) {}

}  // namespace engine
