// The sound baker's synthesizer: note names, envelopes, pitch accuracy, seamless music loops, deterministic bakes
// and strict recipes.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "sound_baker/effect.h"
#include "sound_baker/note.h"
#include "sound_baker/song.h"
#include "sound_baker/voice.h"

namespace {

using namespace sound_baker;
using nlohmann::json;

TEST(SoundBakerNotes, NamesGiveEqualTemperedFrequencies) {
  struct Row {
    const char* name;
    double hz;
  };
  // Equal temperament from A4 = 440 Hz. C4 is nine semitones below: 440·2^(-9/12) ≈ 261.6256. A#4
  // and Bb4 name the same pitch, a lowercase letter is accepted, and A-1 is five octaves below A4:
  // 440/32 = 13.75.
  for (const Row& row : {Row{"A4", 440.0}, Row{"C4", 261.6256}, Row{"A#4", 466.1638}, Row{"Bb4", 466.1638},
                         Row{"c5", 523.2511}, Row{"D2", 73.4162}, Row{"A-1", 13.75}}) {
    auto hz = noteFrequency(row.name);
    ASSERT_TRUE(hz.has_value()) << row.name;
    EXPECT_NEAR(*hz, row.hz, 0.001) << row.name;
  }
  // These are refused: an empty name, a letter without an octave, a letter outside A–G, an
  // accidental without an octave, an accidental after the octave, and an embedded space.
  for (const char* bad : {"", "A", "H4", "C#", "A4b", "x4", "A 4"}) EXPECT_FALSE(noteFrequency(bad)) << bad;
}

TEST(SoundBakerEnvelope, RisesHoldsDecaysToSustainAndReleasesAfterTheGate) {
  Envelope envelope;
  envelope.attack = 0.1;
  envelope.hold = 0.1;
  envelope.decay = 0.2;
  envelope.sustain = 0.5;
  envelope.release = 0.4;
  envelope.curve = 1.0;
  const double gate = 1.0;
  struct Row {
    double t, level;
  };
  // With curve 1 every stage is linear. At 0.05, halfway through the 0.1 attack, the level is 0.5;
  // 0.15 is in the hold, so 1. At 0.3, halfway through the decay from 0.2 to 0.4, the level is
  // 0.75. After the gate closes at 1.0 the level releases from 0.5 over 0.4: 0.25 at 1.2 and 0
  // from 1.4. In the closing check, the attack stands at 0.5 when the gate closes, so 0.2 into the
  // release gives 0.25.
  for (const Row& row : {Row{-0.1, 0.0}, Row{0.0, 0.0}, Row{0.05, 0.5}, Row{0.15, 1.0}, Row{0.3, 0.75}, Row{0.5, 0.5},
                         Row{0.99, 0.5}, Row{1.2, 0.25}, Row{1.4, 0.0}, Row{2.0, 0.0}}) {
    EXPECT_NEAR(envelope.level(row.t, gate), row.level, 1e-6) << "t = " << row.t;
  }
  // A gate closing during the attack releases from where the attack had got to.
  EXPECT_NEAR(envelope.level(0.05 + 0.2, 0.05), 0.25, 1e-6);
}

// Fundamental frequency by the strongest autocorrelation lag within [low, high] Hz.
double pitchOf(const std::vector<float>& samples, size_t from, size_t count, double low, double high) {
  // A period of 1/f seconds is kSampleRate/f samples, so the highest frequency gives the shortest
  // lag. The +1 keeps the lowest frequency in range after truncation.
  const size_t minLag = static_cast<size_t>(kSampleRate / high), maxLag = static_cast<size_t>(kSampleRate / low) + 1;
  double bestLag = 0, best = -1e30;
  // The vector has room for lag maxLag+1 and the loop starts at minLag-1, so every candidate has
  // both neighbours for the interpolation. Samples must extend to from+count+maxLag+1.
  std::vector<double> scores(maxLag + 2, 0.0);
  for (size_t lag = minLag - 1; lag <= maxLag + 1; ++lag) {
    for (size_t i = from; i < from + count; ++i) scores[lag] += static_cast<double>(samples[i]) * samples[i + lag];
  }
  for (size_t lag = minLag; lag <= maxLag; ++lag) {
    if (scores[lag] > best) {
      best = scores[lag];
      // Parabolic interpolation between neighbouring lags for a sub-sample period.
      const double a = scores[lag - 1], b = scores[lag], c = scores[lag + 1];
      // This is the vertex of the parabola through the three scores. When b is a local peak the
      // offset lies within ±0.5 lag. It is recomputed only when a better score appears, so bestLag
      // follows the best lag found.
      bestLag = static_cast<double>(lag) + 0.5 * (a - c) / (a - 2 * b + c);
    }
  }
  // Turns the interpolated period back into hertz.
  return kSampleRate / bestLag;
}

TEST(SoundBakerVoices, PluckedStringsAndSweepsSoundAtTheirNotes) {
  std::mt19937 random(1);
  const Voice pluck = parseVoice(json::parse(R"({"wave": "pluck", "note": "A4", "length": 0.5,
                                                 "env": {"attack": 0.001, "decay": 0.5, "curve": 1}})"));
  // Each transposition shifts the expected pitch by 2^(s/12); 7 semitones gives about 659.26 Hz.
  // The 0.8..1.25 search band excludes the octave above and below, so an octave error cannot pass.
  for (double semitones : {0.0, 7.0, 12.0, 19.0}) {
    const double expected = 440.0 * std::pow(2.0, semitones / 12.0);
    // A ratio tolerance of 0.003 is about five cents.
    const std::vector<float> sound = renderVoice(pluck, semitones, 1.0, random);
    // A melody out by more than a few cents sounds sour.
    EXPECT_NEAR(pitchOf(sound, 2000, 4000, expected * 0.8, expected * 1.25) / expected, 1.0, 0.003)
        << "transposed " << semitones;
  }
  const Voice sweep = parseVoice(json::parse(R"({"wave": "sine", "freq": 200, "freqEnd": 800, "sweepTime": 0.1,
      "length": 0.3, "env": {"attack": 0.001, "decay": 0.3, "sustain": 1}})"));
  const std::vector<float> swept = renderVoice(sweep, 0.0, 1.0, random);
  // The 600–1000 Hz search band brackets the 800 Hz end of the sweep.
  EXPECT_NEAR(pitchOf(swept, 6000, 2000, 600, 1000), 800.0, 4.0) << "a sweep ends at its end frequency";
}

// The same variant baked twice must match sample for sample, a different seed must change the
// noise, and the loudest sample must land exactly on the recipe's peak.
TEST(SoundBakerEffects, BakingIsRepeatableAndEachVariantHasItsOwnNoise) {
  const EffectRecipe recipe = parseEffect(json::parse(R"({
      "layers": [{"wave": "noise", "env": {"decay": 0.1}}],
      "variants": [{"file": "a", "seed": 1}, {"file": "b", "seed": 2}]})"));
  const std::vector<float> first = bakeEffect(recipe, recipe.variants[0]);
  EXPECT_EQ(first, bakeEffect(recipe, recipe.variants[0])) << "same recipe, same file: no needless rebuilds";
  EXPECT_NE(first, bakeEffect(recipe, recipe.variants[1]));
  float peak = 0.0f;
  for (float s : first) peak = std::max(peak, std::abs(s));
  // The JSON sets no peak, so this checks normalisation to the recipe's default peak.
  EXPECT_FLOAT_EQ(peak, recipe.peak);
}

// Two bars of four steps. Pattern 0 is silent and pattern 1 is the given bar; order plays 0 then
// 1. The bar text is spliced into the raw string, so it must not contain a quote.
json oneNoteSong(const std::string& lastBar) {
  return json::parse(R"({
      "song": {"file": "t", "bpm": 120, "bars": 2, "steps": 4},
      "instruments": {"bell": {"wave": "sine", "note": "A4", "env": {"attack": 0.001, "decay": 1.5, "curve": 1}}},
      "tracks": [{"instrument": "bell", "patterns": [". . . .", ")" +
                     lastBar + R"("], "order": [0, 1]}]})");
}

TEST(SoundBakerSongs, LoopsAreWholeAacFramesAndNotesRingOnIntoTheLoopStart) {
  const Song song = parseSong(oneNoteSong(". . . A4"));
  // The loop must be a multiple of 1024 frames. Two bars of 4/4 at 120 bpm is 8 beats × 0.5 s = 4
  // s; the 512 tolerance allows rounding to the nearest multiple of 1024.
  EXPECT_EQ(song.loopFrames() % 1024, 0u);
  EXPECT_NEAR(static_cast<double>(song.loopFrames()), 4.0 * kSampleRate, 512.0) << "two bars of 4/4 at 120 bpm";
  const std::vector<float> loop = renderSong(song);
  // Twice the frame count, so the render is interleaved stereo.
  ASSERT_EQ(loop.size(), 2 * song.loopFrames());
  // The bell struck on the very last step is still sounding when the loop comes round.
  double start = 0.0;
  // This is the mean absolute sample over the first 4410 frames of both channels. It is nonzero
  // only if the tail of the last-step note wraps round into the loop start.
  for (size_t i = 0; i < 2 * 4410; ++i) start += std::abs(loop[i]);
  EXPECT_GT(start / (2 * 4410), 0.05);
}

TEST(SoundBakerRecipes, MistakesAreRefusedWithTheirCause) {
  struct Row {
    json recipe;
    const char* cause;
  };
  // The causes are, in order: a misspelt key, an unknown wave, a bad note name, an empty layer
  // list, a bar of 3 steps where the song declares 4, and an unknown token. Each error message
  // must contain its cause.
  const Row rows[] = {
      {json::parse(R"({"layers": [{"wave": "sine", "gian": 1}], "variants": [{"file": "x"}]})"), "gian"},
      {json::parse(R"({"layers": [{"wave": "sqaure"}], "variants": [{"file": "x"}]})"), "sqaure"},
      {json::parse(R"({"layers": [{"note": "H4"}], "variants": [{"file": "x"}]})"), "H4"},
      {json::parse(R"({"layers": [], "variants": [{"file": "x"}]})"), "layers"},
      {oneNoteSong(". . A4"), "3 steps"},
      {oneNoteSong(". . . Q"), "Q"},
  };
  for (const Row& row : rows) {
    try {
      // A recipe is treated as a song exactly when it has a top-level "song" key.
      if (row.recipe.contains("song")) {
        parseSong(row.recipe);
      } else {
        parseEffect(row.recipe);
      }
      // Reached only if parsing accepted the recipe; ADD_FAILURE records the failure without
      // throwing, so the catch is not entered.
      ADD_FAILURE() << "accepted: " << row.recipe.dump();
    } catch (const std::exception& error) {
      EXPECT_NE(std::string(error.what()).find(row.cause), std::string::npos) << error.what();
    }
  }
}

}  // namespace
