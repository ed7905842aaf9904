#pragma once
// Plain value types of the 2D engine: points, sizes, rectangles, affine transforms and colours.
//
// Coordinates are in points with the origin at the bottom-left (GL convention); angles of nodes are in
// degrees, clockwise. An AffineTransform maps (x, y) to (a*x + c*y + tx, b*x + d*y + ty).
#include <cstdint>

namespace engine {

struct Vec2 {
  float x = 0, y = 0;

  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr Vec2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  constexpr bool operator==(const Vec2&) const = default;

  constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
  constexpr float lengthSquared() const { return x * x + y * y; }
  float length() const;
  float distance(Vec2 o) const { return (*this - o).length(); }
  constexpr float distanceSquared(Vec2 o) const { return (*this - o).lengthSquared(); }
};
using Point = Vec2;
constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Size {
  float width = 0, height = 0;

  constexpr Size() = default;
  constexpr Size(float w, float h) : width(w), height(h) {}
  constexpr Size operator*(float s) const { return {width * s, height * s}; }
  constexpr Size operator/(float s) const { return {width / s, height / s}; }
  constexpr bool operator==(const Size&) const = default;
};

struct Rect {
  Vec2 origin;
  Size size;

  constexpr Rect() = default;
  constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
  constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
  constexpr bool operator==(const Rect&) const = default;

  // Extents assume a non-negative size, as every rectangle the engine makes has.
  constexpr float minX() const { return origin.x; }
  constexpr float midX() const { return origin.x + size.width / 2; }
  constexpr float maxX() const { return origin.x + size.width; }
  constexpr float minY() const { return origin.y; }
  constexpr float midY() const { return origin.y + size.height / 2; }
  constexpr float maxY() const { return origin.y + size.height; }

  // Edges are inside, so a touch on the border of a button counts.
  constexpr bool containsPoint(Vec2 p) const {
    return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
  }
  constexpr bool intersectsRect(const Rect& o) const {
    return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
  }
  // The smallest rectangle holding both.
  Rect unionWith(const Rect& o) const;
};

struct AffineTransform {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static constexpr AffineTransform identity() { return {}; }
  static constexpr AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
  static constexpr AffineTransform scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
  // Counter-clockwise by `radians` (the mathematical sense); nodes negate their clockwise degrees.
  static AffineTransform rotation(float radians);

  // This transform followed by `then`: then.apply(this->apply(p)) == concat(then).apply(p).
  constexpr AffineTransform concat(const AffineTransform& then) const {
    return {a * then.a + b * then.c,
            a * then.b + b * then.d,
            c * then.a + d * then.c,
            c * then.b + d * then.d,
            tx * then.a + ty * then.c + then.tx,
            tx * then.b + ty * then.d + then.ty};
  }
  // The inverse; a singular transform (a zero scale) inverts to itself, which maps nothing usefully but
  // never yields NaN.
  AffineTransform invert() const;

  constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  constexpr Size apply(Size s) const { return {a * s.width + c * s.height, b * s.width + d * s.height}; }
  // The axis-aligned box around the transformed rectangle.
  Rect apply(const Rect& r) const;

  // Column-major 4x4 for GL uniforms.
  void toMatrix4(float out[16]) const;

  constexpr bool operator==(const AffineTransform&) const = default;
};

struct Color3B {
  uint8_t r = 255, g = 255, b = 255;
  constexpr bool operator==(const Color3B&) const = default;

  static constexpr Color3B white() { return {255, 255, 255}; }
  static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4F;

struct Color4B {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  constexpr bool operator==(const Color4B&) const = default;

  constexpr Color4B() = default;
  constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr Color4B(Color3B c, uint8_t a_ = 255) : r(c.r), g(c.g), b(c.b), a(a_) {}
  explicit Color4B(const Color4F& c);
};

struct Color4F {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color4F&) const = default;

  constexpr Color4F() = default;
  constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr explicit Color4F(Color3B c, float a_ = 1) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(a_) {}
  constexpr explicit Color4F(Color4B c) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(c.a / 255.f) {}
};

constexpr float degreesToRadians(float degrees) { return degrees * 0.017453292519943295f; }
constexpr float radiansToDegrees(float radians) { return radians * 57.29577951308232f; }

}  // namespace engine
