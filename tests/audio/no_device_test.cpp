// Without an audio device the game runs silent: one log line, then every call is a harmless no-op.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <thread>

#include "audio/audio_session.h"
#include "audio/audio_test_support.h"
#include "audio/background_music.h"
#include "os/random.h"
#include "support/log_capture.h"

namespace {

using audio_fixtures::AudioBundleTest;

class NoDevice : public AudioBundleTest {
 protected:
  // Before OpenAL reads its configuration: an output list that names no backend that exists.
  static void SetUpTestSuite() { ::setenv("ALSOFT_DRIVERS", "no-such-output", 1); }
};

TEST_F(NoDevice, OneLineThenSilence) {
  addCaf("tone.caf", 0.2);
  audio_fixtures::writeM4a(audioFolder() / "menu.m4a", 1, 44100, 0.2);
  auto effect = std::make_shared<audio::SoundEffect>();
  effect->setEffect("jump1");
  effect->setType("normal");
  effect->setEffectNames({"tone", "tone"});
  audio::AudioManager& audio = audio::AudioManager::instance();
  audio.setEffectNames({{effect->key(), effect}});

  testing_support::LogCapture log;
  openAndLoad();
  EXPECT_EQ(log.lines(), std::vector<std::string>{"No audio device could be opened; the game runs without sound."});
  EXPECT_TRUE(audio.effectsLoaded());
  EXPECT_FALSE(audio.active());

  // The game's random sequence goes on as if sound were on: variation and pitch are drawn all the same.
  os::Random& random = os::Random::instance();
  random.seed(3);
  random.uniform();
  random.uniform();
  const double third = random.uniform();
  random.seed(3);
  EXPECT_EQ(audio.playAudioEffect("jump1", "normal"), 0u);
  EXPECT_EQ(random.uniform(), third);

  std::thread lifecycle([&] {
    audio.haltOpenALSession();
    audio.resumeOpenALSession();
    audio::AudioSession::instance().interrupt(audio::AudioInterruptionBegins);
    audio::AudioSession::instance().interrupt(audio::AudioInterruptionEnds);
  });
  lifecycle.join();
  EXPECT_EQ(audio.playSound("tone", 1, 1, false), 0u);
  EXPECT_EQ(audio.playAudioEffect("jump1", "normal", 0.3f), 0u);
  EXPECT_EQ(audio.stopAudioEffect(1), 0u);
  EXPECT_EQ(audio.setEffectGain(1, 0.5f), 0u);
  EXPECT_EQ(audio.loadAudioFilePath(audioFolder() / "tone.caf", true), -1);
  EXPECT_EQ(audio.loadCompressedAudioFilePath(audioFolder() / "menu.m4a"), -1);
  EXPECT_EQ(audio.loadAudioFileName("tone", true), -1);
  audio.pauseAllSounds();
  audio.resumeAllSounds();
  EXPECT_FALSE(audio.active());
  audio.stopSound("tone");
  audio.setPitchForSound("tone", 2.0f);

  audio::BackgroundMusic& music = audio::BackgroundMusic::instance();
  EXPECT_FALSE(music.play(audioFolder() / "menu.m4a"));
  music.setVolume(0.5f);
  music.pause();
  music.resume();
  EXPECT_FALSE(music.isPlaying());
  music.stop();

  audio.cleanUpOpenAL();
  EXPECT_EQ(log.lines().size(), 1u) << "nothing after the first line";
}

}  // namespace
