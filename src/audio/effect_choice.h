#pragma once
// How an effect play picks its variation and pitch. Draws come from the game's one random source, and only when
// needed (no draw for a single variation, none for a fixed pitch), so a seeded run repeats exactly.
#include <cstddef>

#include "audio/sound_effect.h"

namespace audio {

// min(floor(count u), count - 1) for u in [0, 1), with count u rounded to single precision before the floor.
size_t variationIndex(size_t count, double u);
// (1 - m) + 2 m u: uniform in [1 - m, 1 + m).
float modulatedPitch(float modulation, double u);

// 0 for fewer than two variations, else variationIndex with a fresh draw.
size_t chooseVariation(size_t count);
// A given pitch above 0 as it is; otherwise the effect's pitch mode (random, fixed, or 1.0).
float choosePitch(const SoundEffect& effect, float givenPitch);

}  // namespace audio
