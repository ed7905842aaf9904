#pragma once
// How a value moves from one key to the next: straight, held until the next key, or along a cubic bezier
// from (0, 0) to (1, 1) with two control points.

namespace skeleton {

class Curve {
 public:
  static Curve linear() { return Curve(Kind::Linear); }
  static Curve stepped() { return Curve(Kind::Stepped); }
  // Control x values are clamped into [0, 1] so that time never runs backwards.
  static Curve bezier(float cx1, float cy1, float cx2, float cy2);

  // The share of the change reached at the given share of the time between the keys (both in [0, 1]).
  float ease(float fraction) const;

 private:
  enum class Kind { Linear, Stepped, Bezier };
  explicit Curve(Kind kind) : kind_(kind) {}

  Kind kind_;
  float cx1_ = 0, cy1_ = 0, cx2_ = 1, cy2_ = 1;
};

}  // namespace skeleton
