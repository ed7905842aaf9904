// The background-music player: its own looping source beside the pool, following the session's halts.
#include "audio/background_music.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "audio/audio_test_support.h"
#include "support/log_capture.h"

namespace {

using audio::BackgroundMusic;
using audio_fixtures::AudioBundleTest;

// The two tracks differ in channels and rate (stereo at 44100, mono at 22050), so switching
// between them changes the format the music source plays.
class Music : public AudioBundleTest {
 protected:
  void SetUp() override {
    AudioBundleTest::SetUp();
    addCaf("effect.caf", 2.0);
    audio_fixtures::writeM4a(audioFolder() / "menu.m4a", 2, 44100, 1.0);
    audio_fixtures::writeM4a(audioFolder() / "run.m4a", 1, 22050, 1.0);
  }
  void TearDown() override {
    // Volume lives on the singleton and would outlast the test, so it goes back to full before the
    // shared teardown closes OpenAL.
    BackgroundMusic::instance().setVolume(1.0f);
    AudioBundleTest::TearDown();
  }
  BackgroundMusic& music = BackgroundMusic::instance();
};

TEST_F(Music, LoopsOnASourceOutsideThePool) {
  openAndLoad();
  ASSERT_TRUE(music.play(audioFolder() / "menu.m4a"));
  EXPECT_TRUE(music.isPlaying());

  testing_support::LogCapture log;
  std::set<uint32_t> pool;
  // Each call has to return a different source for the set to reach eight; a repeated or 0 source
  // would shrink it.
  for (int i = 0; i < 8; ++i) pool.insert(audio::AudioManager::instance().playSound("effect", 1, 1, true));
  EXPECT_EQ(pool.size(), 8u);
  EXPECT_TRUE(log.lines().empty()) << "eight effects fit beside the music";
  audio::AudioManager::instance().playSound("effect", 1, 1, false);  // steals a pool source, never the music's
  EXPECT_TRUE(music.isPlaying());

  ASSERT_TRUE(music.play(audioFolder() / "run.m4a"));
  EXPECT_TRUE(music.isPlaying());
}

// OpenAL buffers alive now (the names OpenAL Soft hands out are small numbers).
size_t liveBuffers() {
  // Probes names 1 to 4095 with alIsBuffer, so a buffer named outside that range would go
  // uncounted.
  size_t count = 0;
  for (ALuint name = 1; name < 4096; ++name) count += alIsBuffer(name) == AL_TRUE;
  return count;
}

TEST_F(Music, ATrackIsDecodedAndHeldOnceHoweverOftenItStarts) {
  openAndLoad();  // the folder scan decodes both tracks with the effects
  const size_t buffers = liveBuffers();
  const size_t bytes = audio::AudioManager::instance().soundBytes();
  // One buffer for the effect and one for each of the two scanned tracks.
  EXPECT_EQ(buffers, 3u);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(music.play(audioFolder() / "menu.m4a"));
    ASSERT_TRUE(music.play(audioFolder() / "run.m4a"));
  }
  EXPECT_EQ(liveBuffers(), buffers) << "no second copy of a scanned track";
  EXPECT_EQ(audio::AudioManager::instance().soundBytes(), bytes);

  // A track the scan did not see is decoded at its first start and kept for the next ones.
  audio_fixtures::writeM4a(audioFolder() / "late.m4a", 2, 44100, 1.0);
  ASSERT_TRUE(music.play(audioFolder() / "late.m4a"));
  ASSERT_TRUE(music.play(audioFolder() / "menu.m4a"));
  ASSERT_TRUE(music.play(audioFolder() / "late.m4a"));
  EXPECT_EQ(liveBuffers(), buffers + 1);
  // One second of 16-bit stereo at 44100 is 2 × 2 × 44100 = 176400 bytes; the encoder's padding
  // can add more, so only a lower bound is checked.
  EXPECT_GE(audio::AudioManager::instance().soundBytes() - bytes, size_t{2 * 2 * 44100});  // one second of stereo
  EXPECT_TRUE(music.isPlaying());
}

TEST_F(Music, PausesWhileTheSessionIsHaltedAndGoesOnAfter) {
  openAndLoad();
  ASSERT_TRUE(music.play(audioFolder() / "menu.m4a"));
  audio::AudioManager::instance().haltOpenALSession();
  EXPECT_FALSE(music.isPlaying());
  audio::AudioManager::instance().resumeOpenALSession();
  EXPECT_TRUE(music.isPlaying());

  // A track started while halted waits for the resume.
  audio::AudioManager::instance().haltOpenALSession();
  ASSERT_TRUE(music.play(audioFolder() / "run.m4a"));
  EXPECT_FALSE(music.isPlaying());
  audio::AudioManager::instance().resumeOpenALSession();
  EXPECT_TRUE(music.isPlaying());
}

// The owner's pause is kept apart from the session's halt: resuming the session must not restart
// music the owner paused.
TEST_F(Music, OwnersPauseOutlastsAHaltAndStopEndsTheTrack) {
  openAndLoad();
  ASSERT_TRUE(music.play(audioFolder() / "menu.m4a"));
  music.pause();
  audio::AudioManager::instance().haltOpenALSession();
  audio::AudioManager::instance().resumeOpenALSession();
  EXPECT_FALSE(music.isPlaying());
  music.resume();
  EXPECT_TRUE(music.isPlaying());
  music.stop();
  EXPECT_FALSE(music.isPlaying());
  music.resume();
  EXPECT_FALSE(music.isPlaying()) << "nothing to resume after a stop";
}

TEST_F(Music, UnplayableFileIsLoggedAndKeepsTheCurrentTrack) {
  openAndLoad();
  ASSERT_TRUE(music.play(audioFolder() / "menu.m4a"));
  std::ofstream(audioFolder() / "broken.m4a") << "no music here";
  testing_support::LogCapture log;
  EXPECT_FALSE(music.play(audioFolder() / "broken.m4a"));
  EXPECT_FALSE(music.play(audioFolder() / "missing.m4a"));
  // Each names its file, then says what failed.
  EXPECT_EQ(log.lines().size(), 4u);
  EXPECT_TRUE(music.isPlaying());
}

// No openAndLoad here, so every call meets a closed device and must return without effect.
TEST_F(Music, DoesNothingBeforeTheDeviceIsOpen) {
  EXPECT_FALSE(music.play(audioFolder() / "menu.m4a"));
  EXPECT_FALSE(music.isPlaying());
  music.pause();
  music.resume();
  music.stop();
  EXPECT_FALSE(music.isPlaying());
}

TEST_F(Music, VolumeIsClampedToFullScale) {
  // No device is opened, so the clamp and the stored value do not depend on OpenAL.
  music.setVolume(1.5f);
  EXPECT_EQ(music.volume(), 1.0f);
  music.setVolume(-0.5f);
  EXPECT_EQ(music.volume(), 0.0f);
}

}  // namespace
