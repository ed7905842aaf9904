#include "skeleton/curve.h"

#include <algorithm>
#include <cmath>

namespace skeleton {

namespace {
// One coordinate of the cubic bezier with end points 0 and 1.
float bezierAt(float s, float c1, float c2) {
  const float r = 1 - s;
  return 3 * r * r * s * c1 + 3 * r * s * s * c2 + s * s * s;
}
}  // namespace

Curve Curve::bezier(float cx1, float cy1, float cx2, float cy2) {
  Curve curve(Kind::Bezier);
  curve.cx1_ = std::clamp(cx1, 0.0f, 1.0f);
  curve.cy1_ = cy1;
  curve.cx2_ = std::clamp(cx2, 0.0f, 1.0f);
  curve.cy2_ = cy2;
  return curve;
}

float Curve::ease(float fraction) const {
  switch (kind_) {
    case Kind::Linear:
      return fraction;
    case Kind::Stepped:
      return fraction >= 1 ? 1.0f : 0.0f;
    case Kind::Bezier:
      break;
  }
  // x(s) rises monotonically from 0 to 1: find the s whose x is the fraction, then read y there.
  float low = 0, high = 1, s = fraction;
  for (int i = 0; i < 24; ++i) {
    const float x = bezierAt(s, cx1_, cx2_);
    if (std::fabs(x - fraction) < 1e-6f) break;
    (x < fraction ? low : high) = s;
    s = (low + high) / 2;
  }
  return bezierAt(s, cy1_, cy2_);
}

}  // namespace skeleton
