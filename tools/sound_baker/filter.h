/*
 * A per-sample resonant state-variable filter whose cutoff may change on every call. Its two
 * integrator states carry over between calls, so one instance should process one continuous signal
 * in order.
 */
#pragma once
// A resonant state-variable filter (trapezoidal integration) that stays stable while its cutoff sweeps.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "voice.h"

namespace sound_baker {

class StateVariableFilter {
 public:
  // Damping is 1/q, with q floored at 0.05 so that damping never exceeds 20.
  explicit StateVariableFilter(double q) : damping_(1.0 / std::max(q, 0.05)) {}

  double process(double input, double cutoff, Filter::Type type) {
    // Clamping keeps tan's argument below pi/2: at 0.45 * 44100 = 19845 Hz the argument is 0.45 *
    // pi, so g stays finite.
    cutoff = std::clamp(cutoff, 10.0, 0.45 * kSampleRate);
    const double g = std::tan(std::numbers::pi * cutoff / kSampleRate);
    const double a1 = 1.0 / (1.0 + g * (g + damping_));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = input - ic2_;
    const double v1 = a1 * ic1_ + a2 * v3;
    const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    switch (type) {
      case Filter::Type::LowPass:
        return v2;
      case Filter::Type::BandPass:
        return v1;
      case Filter::Type::HighPass:
        return input - damping_ * v1 - v2;
      case Filter::Type::None:
        break;
    }
    return input;
  }

 private:
  double damping_;
  double ic1_ = 0.0, ic2_ = 0.0;
};

}  // namespace sound_baker
