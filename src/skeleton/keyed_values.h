#pragma once
// Keys of N numbers on a time line, read back with each segment's curve.
#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "skeleton/curve.h"

namespace skeleton {

template <std::size_t N>
class KeyedValues {
 public:
  using Values = std::array<float, N>;

  // Keys are added in time order; the curve leads from this key to the next.
  void add(float time, const Values& values, const Curve& curve) {
    times_.push_back(time);
    values_.push_back(values);
    curves_.push_back(curve);
  }
  bool empty() const { return times_.empty(); }
  float lastTime() const { return times_.empty() ? 0 : times_.back(); }
  const Values& lastValues() const { return values_.back(); }

  // False before the first key and for a time that is not a number; the last key's values hold after it.
  bool sample(float time, Values& out) const {
    if (times_.empty() || !(time >= times_.front())) return false;
    if (time >= times_.back()) {
      out = values_.back();
      return true;
    }
    // Here the first key is before the last, so there are two keys at least; keys a damaged file gives out of
    // order cannot move the segment past the end.
    const std::size_t found = std::upper_bound(times_.begin(), times_.end(), time) - times_.begin();
    const std::size_t i = std::min(std::max<std::size_t>(found, 1), times_.size() - 1) - 1;
    const float span = times_[i + 1] - times_[i];
    const float share = curves_[i].ease(span > 0 ? (time - times_[i]) / span : 1);
    for (std::size_t c = 0; c < N; ++c) out[c] = values_[i][c] + (values_[i + 1][c] - values_[i][c]) * share;
    return true;
  }

 private:
  std::vector<float> times_;
  std::vector<Values> values_;
  std::vector<Curve> curves_;
};

}  // namespace skeleton
