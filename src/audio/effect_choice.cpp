/*
 * Turns one uniform draw into a variation index or a pitch, and draws from the shared random
 * source only when an effect needs it.
 */
#include "audio/effect_choice.h"

#include <algorithm>
#include <cmath>

#include "os/random.h"

namespace audio {

size_t variationIndex(size_t count, double u) {
  const float scaled = static_cast<float>(static_cast<double>(count) * u);
  // The clamp covers rounding: count 3 and u just under 1 give 2.99999997, which rounds to 3.0f
  // and floors to 3; min returns 2.
  return std::min(static_cast<size_t>(std::floor(scaled)), count - 1);
}

float modulatedPitch(float modulation, double u) {
  // Example: modulation 0.2 and u 0.5 give 0.8 + 0.2 = 1.0.
  return static_cast<float>((1.0 - modulation) + 2.0 * modulation * u);
}

size_t chooseVariation(size_t count) {
  if (count < 2) return 0;
  return variationIndex(count, os::Random::instance().uniform());
}

float choosePitch(const SoundEffect& effect, float givenPitch) {
  if (givenPitch > 0.0f) return givenPitch;
  switch (effect.pitchMode()) {
    case SoundPitchModeRandom:
      return modulatedPitch(effect.modulation(), os::Random::instance().uniform());
    case SoundPitchModeFixed:
      return effect.pitch();
    default:
      return 1.0f;
  }
}

}  // namespace audio
