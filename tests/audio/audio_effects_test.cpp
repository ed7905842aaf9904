// Playing named effects: the key, the variation and pitch drawn from the game's random source, the gain.
#include <gtest/gtest.h>

#include <cmath>

#include "audio/audio_test_support.h"
#include "os/random.h"
#include "support/log_capture.h"

namespace {

using audio_fixtures::AudioBundleTest;

// Builds an effect record from its name, its type and the list of variation names; the list is
// moved into the record.
std::shared_ptr<audio::SoundEffect> makeEffect(const std::string& effect, const std::string& type,
                                               std::vector<std::string> variations) {
  auto record = std::make_shared<audio::SoundEffect>();
  record->setEffect(effect);
  record->setType(type);
  record->setEffectNames(std::move(variations));
  return record;
}

// Loads three one-second files, v0 to v2, and keeps their buffer ids, so a test can tell which
// variation a source was given.
class EffectPlayback : public AudioBundleTest {
 protected:
  void SetUp() override {
    AudioBundleTest::SetUp();
    for (const char* name : {"v0.caf", "v1.caf", "v2.caf"}) addCaf(name, 1.0);
    openAndLoad();
    // Buffers exist only once openAndLoad has run, so they are looked up after it.
    for (const char* name : {"v0", "v1", "v2"}) buffers_[name] = bufferOf(name);
  }

  // Each effect is stored under its own key(), so a later effect with the same key replaces an
  // earlier one. The whole table replaces the manager's effect names.
  void install(std::vector<std::shared_ptr<audio::SoundEffect>> effects) {
    audio::SoundEffectTable table;
    for (auto& effect : effects) table[effect->key()] = effect;
    audio::AudioManager::instance().setEffectNames(std::move(table));
  }

  std::map<std::string, ALuint> buffers_;
};

TEST_F(EffectPlayback, KeyIsEffectNameFollowedByType) {
  install({makeEffect("deflect", "arrow", {"v1"})});
  const uint32_t source = audio::AudioManager::instance().playAudioEffect("deflect", "arrow");
  ASSERT_NE(source, 0u);
  // With a single variation there is nothing to choose, so the source must hold v1's buffer.
  EXPECT_EQ(static_cast<ALuint>(sourceInt(source, AL_BUFFER)), buffers_["v1"]);
}

// What a play takes from the seeded random source: the variation first (only with two or more names), then the
// pitch (only in random mode without a given pitch).
struct DrawCase {
  const char* name;
  // Takes this many names from the front of v0, v1, v2; below two, no variation is drawn.
  size_t variations;
  // Passed to setPitchMode as it stands; the value 5 in one case is none of the named modes.
  int pitchMode;
  enum class Call { Rule, GivenPitch, GivenGain } call;
  float expectedPitch;  // 0: drawn from [1 - m, 1 + m) with m = 0.2
  float expectedGain;
};

class EffectDraws : public EffectPlayback, public testing::WithParamInterface<DrawCase> {};

TEST_P(EffectDraws, VariationAndPitchFollowTheRandomSource) {
  const DrawCase& c = GetParam();
  const std::vector<std::string> all{"v0", "v1", "v2"};
  auto effect = makeEffect("jump1", "normal", std::vector<std::string>(all.begin(), all.begin() + c.variations));
  effect->setPitchMode(c.pitchMode);
  effect->setModulation(0.2f);
  effect->setPitch(1.3f);
  effect->setGain(0.6f);
  effect->setLoops(true);
  install({effect});

  os::Random& random = os::Random::instance();
  random.seed(99);
  std::vector<double> draws{random.uniform(), random.uniform(), random.uniform()};
  // Counts the draws the rules consume, so draws[used] is the value the play must leave as the
  // next one.
  size_t used = 0;
  // The rules written out: the variation floor(n u) of n, a random pitch uniform in [1 - m, 1 + m).
  const auto variation =
      c.variations < 2 ? 0 : static_cast<size_t>(std::floor(static_cast<double>(c.variations) * draws[used++]));
  // Example: with m = 0.2 and u = 0.5 the pitch is 0.8 + 0.4 * 0.5 = 1.0. For the variation, n = 3
  // and u = 0.7 give floor(2.1) = 2, which is v2.
  const float pitch = c.expectedPitch > 0 ? c.expectedPitch : static_cast<float>(0.8 + 0.4 * draws[used++]);

  // Reseeding makes the play see the same three values that were recorded above.
  random.seed(99);
  audio::AudioManager& audio = audio::AudioManager::instance();
  uint32_t source = 0;
  switch (c.call) {
    case DrawCase::Call::Rule:
      source = audio.playAudioEffect("jump1", "normal");
      break;
    case DrawCase::Call::GivenPitch:
      source = audio.playAudioEffectPitch("jump1", "normal", 0.8f);
      break;
    case DrawCase::Call::GivenGain:
      source = audio.playAudioEffect("jump1", "normal", 0.3f);
      break;
  }
  ASSERT_NE(source, 0u);
  EXPECT_EQ(static_cast<ALuint>(sourceInt(source, AL_BUFFER)), buffers_[all[variation]]);
  EXPECT_FLOAT_EQ(sourceFloat(source, AL_PITCH), pitch);
  EXPECT_FLOAT_EQ(sourceFloat(source, AL_GAIN), c.expectedGain);
  EXPECT_EQ(sourceInt(source, AL_LOOPING), AL_TRUE);
  // Fails if the play took more or fewer draws than the rules. For example, one variation in
  // random mode takes one draw and must leave draws[1].
  EXPECT_EQ(random.uniform(), draws[used]) << "the play took a different number of draws";
}

using Call = DrawCase::Call;
// The callback uses each case's name as the test's suffix.
INSTANTIATE_TEST_SUITE_P(
    Rules, EffectDraws,
    testing::Values(DrawCase{"randomPitchThreeVariations", 3, audio::SoundPitchModeRandom, Call::Rule, 0.0f, 0.6f},
                    DrawCase{"randomPitchOneVariation", 1, audio::SoundPitchModeRandom, Call::Rule, 0.0f, 0.6f},
                    DrawCase{"fixedPitch", 3, audio::SoundPitchModeFixed, Call::Rule, 1.3f, 0.6f},
                    DrawCase{"unknownModePlaysAtOne", 2, 5, Call::Rule, 1.0f, 0.6f},
                    DrawCase{"givenPitch", 3, audio::SoundPitchModeRandom, Call::GivenPitch, 0.8f, 0.6f},
                    // A given gain plays at the effect's fixed pitch, never a random one.
                    DrawCase{"givenGainIgnoresRandomMode", 3, audio::SoundPitchModeRandom, Call::GivenGain, 1.3f,
                             0.3f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EffectPlayback, UnknownKeyPlaysNothingWithoutALogLine) {
  install({makeEffect("jump1", "normal", {"v0"})});
  // Captures the log so the test can require that neither call form writes a line for the unknown
  // key "jump9".
  testing_support::LogCapture log;
  EXPECT_EQ(audio::AudioManager::instance().playAudioEffect("jump9", "normal"), 0u);
  EXPECT_EQ(audio::AudioManager::instance().playAudioEffect("jump9", "normal", 0.3f), 0u);
  EXPECT_EQ(log.lines(), std::vector<std::string>{});
}

TEST_F(EffectPlayback, EffectsWithoutPlayableVariationPlayNothing) {
  // "empty" has no names at all. "unloaded" names "nofile", which has no loaded buffer.
  install({makeEffect("empty", "normal", {}), makeEffect("unloaded", "normal", {"nofile"})});
  os::Random& random = os::Random::instance();
  random.seed(5);
  const double first = random.uniform();
  random.seed(5);
  EXPECT_EQ(audio::AudioManager::instance().playAudioEffect("empty", "normal"), 0u);
  // After reseeding, the next value must still be the first draw, so the play of an effect with no
  // names consumed none.
  EXPECT_EQ(random.uniform(), first) << "an effect without names draws nothing";
  EXPECT_EQ(audio::AudioManager::instance().playAudioEffect("unloaded", "normal"), 0u);
}

// The game's random sequence must not depend on whether sound is on: a halted or silent service draws the same.
TEST_F(EffectPlayback, HaltedServiceDrawsLikeAPlayingOne) {
  install({makeEffect("combo1", "normal", {"v0", "v1", "v2"})});
  os::Random& random = os::Random::instance();
  random.seed(21);
  // Two draws are skipped, so the third marks where a play of three variations would leave the
  // sequence.
  random.uniform();
  random.uniform();
  const double third = random.uniform();
  random.seed(21);
  audio::AudioManager::instance().haltOpenALSession();
  EXPECT_EQ(audio::AudioManager::instance().playAudioEffect("combo1", "normal"), 0u);
  // The halted play returns 0 yet must still consume exactly those two draws.
  EXPECT_EQ(random.uniform(), third);
}

}  // namespace
