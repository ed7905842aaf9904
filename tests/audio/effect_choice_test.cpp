// Choosing the variation and pitch of an effect play.
#include "audio/effect_choice.h"

#include <gtest/gtest.h>

#include <cmath>

#include "os/random.h"

namespace {

// The largest value a 32-bit draw divided by 2^32 can take, just below 1.
constexpr double kLargestDraw = 4294967295.0 / 4294967296.0;

struct IndexCase {
  size_t count;
  double u;
  size_t index;
};

TEST(EffectChoice, VariationIndexSpreadsTheDrawOverTheNames) {
  // Each index is floor(count × u): 2 × 0.4999 = 0.9998 gives 0, 3 × 0.5 = 1.5 gives 1, 4 × 0.75 =
  // 3 gives 3.
  const IndexCase cases[] = {
      {2, 0.0, 0},
      {2, 0.4999, 0},
      {2, 0.5, 1},
      {3, 0.5, 1},
      {4, 0.75, 3},
      // 3 u rounds to 3.0 in single precision; the index still stays on the list.
      {3, kLargestDraw, 2},
  };
  for (const IndexCase& c : cases)
    EXPECT_EQ(audio::variationIndex(c.count, c.u), c.index) << "count " << c.count << " u " << c.u;
}

TEST(EffectChoice, ModulatedPitchCoversOneMinusToOnePlusModulation) {
  // The pitch is 1 − m + 2m·u: with m = 0.1, u = 0 gives 0.9 and u = 0.5 gives 1.0; with m = 0
  // every draw gives 1.
  EXPECT_FLOAT_EQ(audio::modulatedPitch(0.1f, 0.0), 0.9f);
  EXPECT_FLOAT_EQ(audio::modulatedPitch(0.1f, 0.5), 1.0f);
  EXPECT_LT(audio::modulatedPitch(0.1f, 0.999), 1.1f);
  EXPECT_FLOAT_EQ(audio::modulatedPitch(0.0f, 0.7), 1.0f);
}

audio::SoundEffect effectWithPitchMode(int mode) {
  // Fixed pitch 1.3 with modulation 0.1 keeps each rule's result apart: 1.3 when fixed, 0.9 to 1.1
  // when random, 1.0 for an unknown mode.
  audio::SoundEffect effect;
  effect.setPitchMode(mode);
  effect.setModulation(0.1f);
  effect.setPitch(1.3f);
  return effect;
}

// The pitch each rule gives, and how many random draws it takes.
struct PitchCase {
  const char* name;
  int pitchMode;
  float givenPitch;
  bool draws;
  float expected;  // for rules without a draw
};

TEST(EffectChoice, PitchFollowsTheGivenPitchOrTheEffectsRule) {
  const PitchCase cases[] = {
      {"random", audio::SoundPitchModeRandom, -1.0f, true, 0.0f},
      {"fixed", audio::SoundPitchModeFixed, -1.0f, false, 1.3f},
      {"unknown mode", 5, -1.0f, false, 1.0f},
      {"given pitch", audio::SoundPitchModeRandom, 0.8f, false, 0.8f},
      {"zero asks the rule", audio::SoundPitchModeFixed, 0.0f, false, 1.3f},
  };
  os::Random& random = os::Random::instance();
  for (const PitchCase& c : cases) {
    // Seeding, drawing twice and reseeding records the first two values and replays the same
    // sequence, so the draw after choosePitch shows how many draws it took.
    random.seed(7);
    const double first = random.uniform();
    const double second = random.uniform();
    random.seed(7);
    const float pitch = audio::choosePitch(effectWithPitchMode(c.pitchMode), c.givenPitch);
    if (c.draws) {
      EXPECT_FLOAT_EQ(pitch, static_cast<float>(0.9 + 0.2 * first)) << c.name;
      EXPECT_GE(pitch, 0.9f) << c.name;
      EXPECT_LT(pitch, 1.1f) << c.name;
    } else {
      EXPECT_FLOAT_EQ(pitch, c.expected) << c.name;
    }
    // One draw taken leaves the second value next; none leaves the first.
    EXPECT_EQ(random.uniform(), c.draws ? second : first) << c.name << ": wrong number of draws";
  }
}

TEST(EffectChoice, ASingleVariationTakesNoDraw) {
  os::Random& random = os::Random::instance();
  // With zero or one name the index is 0 and the generator is not touched.
  for (size_t count : {0u, 1u}) {
    random.seed(11);
    const double first = random.uniform();
    random.seed(11);
    EXPECT_EQ(audio::chooseVariation(count), 0u);
    EXPECT_EQ(random.uniform(), first);
  }
  random.seed(11);
  // With five names the index is floor(5 × u) of the first draw after seeding.
  const auto expected = static_cast<size_t>(std::floor(5 * random.uniform()));
  random.seed(11);
  EXPECT_EQ(audio::chooseVariation(5), expected);
}

}  // namespace
