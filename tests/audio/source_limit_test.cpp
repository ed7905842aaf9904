// OpenAL Soft configured to allow four sources: the pool keeps only the sources it was given, so every play gets a
// real source, and a fifth steals one instead of playing on nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>

#include "audio/audio_test_support.h"
#include "support/log_capture.h"

namespace {

using audio_fixtures::AudioBundleTest;

class FourSources : public AudioBundleTest {
 protected:
  // Before OpenAL reads its configuration.
  static void SetUpTestSuite() {
    AudioBundleTest::SetUpTestSuite();
    const auto config = os::Paths::dataDir() / "alsoft.conf";
    std::ofstream(config) << "[general]\nsources = 4\n";
    ::setenv("ALSOFT_CONF", config.c_str(), 1);
  }
};

TEST_F(FourSources, EveryPlayGetsARealSourceOfThePool) {
  addCaf("tone.caf", 2.0);
  testing_support::LogCapture log;
  openAndLoad();
  audio::AudioManager& audio = audio::AudioManager::instance();
  ASSERT_TRUE(audio.active());
  ALuint beyond = 0;
  alGenSources(1, &beyond);
  ASSERT_EQ(alGetError(), AL_OUT_OF_MEMORY) << "the limit of four is in force";

  std::set<uint32_t> played;
  for (int i = 0; i < 6; ++i) {
    const uint32_t source = audio.playSound("tone", 1, 1, false);
    ASSERT_NE(source, 0u) << "play " << i;
    EXPECT_TRUE(alIsSource(source)) << "play " << i;
    EXPECT_EQ(sourceInt(source, AL_SOURCE_STATE), AL_PLAYING) << "play " << i;
    played.insert(source);
  }
  EXPECT_EQ(played.size(), 4u) << "the fifth and sixth plays take sources of the four";
  EXPECT_FALSE(log.contains("Audio error log was not clean")) << "the refused sources left no error behind";
  EXPECT_FALSE(log.contains("Error Playing Sound!"));
}

}  // namespace
