// Sound really comes out: OpenAL Soft's wave writer records the mixed output to a file, which is then measured.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "audio/audio_test_support.h"
#include "audio/background_music.h"
#include "os/paths.h"

namespace {

using audio_fixtures::AudioBundleTest;
using namespace std::chrono_literals;

std::filesystem::path outputFile() { return os::Paths::dataDir() / "output.wav"; }

// The recorded output as mono frames (channels averaged), with its rate.
struct Recording {
  std::vector<int16_t> frames;
  int sampleRate = 0;

  // RMS of the stretch between two times in seconds from the start of the recording.
  double rmsBetween(double from, double to) const {
    const auto begin = std::min(frames.size(), static_cast<size_t>(from * sampleRate));
    const auto end = std::min(frames.size(), static_cast<size_t>(to * sampleRate));
    return audio_fixtures::rms(std::vector<int16_t>(frames.begin() + begin, frames.begin() + end));
  }
  double seconds() const { return static_cast<double>(frames.size()) / sampleRate; }
  // When sound starts: the first 10 ms stretch that is clearly audible, or the end when none is.
  double onset() const {
    for (double t = 0; t < seconds(); t += 0.01)
      if (rmsBetween(t, t + 0.01) > 1000.0) return t;
    return seconds();
  }
};

Recording readRecording() {
  SF_INFO info{};
  SNDFILE* file = sf_open(outputFile().c_str(), SFM_READ, &info);
  Recording recording;
  if (!file) return recording;
  // The writer records floats; reading them as floats keeps quiet passages from truncating to zero.
  std::vector<float> interleaved(static_cast<size_t>(info.frames * info.channels));
  sf_readf_float(file, interleaved.data(), info.frames);
  sf_close(file);
  recording.sampleRate = info.samplerate;
  for (size_t i = 0; i + info.channels <= interleaved.size(); i += info.channels) {
    float sum = 0;
    for (int c = 0; c < info.channels; ++c) sum += interleaved[i + c];
    recording.frames.push_back(static_cast<int16_t>(std::clamp(sum / info.channels, -1.0f, 1.0f) * 32767.0f));
  }
  return recording;
}

class AudibleOutput : public AudioBundleTest {
 protected:
  // Before OpenAL reads its configuration: the wave writer, recording into a file of ours.
  static void SetUpTestSuite() {
    const auto config = os::Paths::dataDir() / "alsoft.conf";
    std::ofstream(config) << "[wave]\nfile = " << outputFile().string() << "\n";
    ::setenv("ALSOFT_DRIVERS", "wave", 1);
    ::setenv("ALSOFT_CONF", config.c_str(), 1);
  }
};

TEST_F(AudibleOutput, EffectIsHeardUntilTheSessionHalts) {
  addCaf("tone.caf", 0.25);
  auto effect = std::make_shared<audio::SoundEffect>();
  effect->setEffect("overdrive");
  effect->setType("normal");
  effect->setFileName("tone.caf");
  effect->setLoops(true);
  audio::AudioManager::instance().setEffectNames({{effect->key(), effect}});
  openAndLoad();

  std::this_thread::sleep_for(200ms);
  ASSERT_NE(audio::AudioManager::instance().playAudioEffect("overdrive", "normal"), 0u);
  std::this_thread::sleep_for(500ms);
  audio::AudioManager::instance().haltOpenALSession();
  std::this_thread::sleep_for(400ms);
  audio::AudioManager::instance().cleanUpOpenAL();

  const Recording recording = readRecording();
  const double start = recording.onset();
  EXPECT_GT(start, 0.15) << "silent until the play";
  // The 0.25 s tone loops: it is still sounding well after its own length.
  EXPECT_GT(recording.rmsBetween(start + 0.3, start + 0.45), 1000.0) << "the effect is heard";
  ASSERT_GT(recording.seconds(), start + 0.7);
  EXPECT_LT(recording.rmsBetween(recording.seconds() - 0.2, recording.seconds()), 10.0) << "silent once halted";
}

TEST_F(AudibleOutput, MusicLoopsAndFollowsItsVolume) {
  audio_fixtures::writeM4a(audioFolder() / "menu.m4a", 2, 44100, 0.3);
  openAndLoad();
  audio::BackgroundMusic& music = audio::BackgroundMusic::instance();
  ASSERT_TRUE(music.play(audioFolder() / "menu.m4a"));
  std::this_thread::sleep_for(600ms);
  music.setVolume(0.25f);
  std::this_thread::sleep_for(500ms);
  audio::AudioManager::instance().cleanUpOpenAL();
  music.setVolume(1.0f);

  const Recording recording = readRecording();
  const double start = recording.onset();
  ASSERT_GT(recording.seconds(), start + 1.0);
  const double full = recording.rmsBetween(start + 0.35, start + 0.5);  // past the 0.3 s track's end: it loops
  const double quarter = recording.rmsBetween(recording.seconds() - 0.25, recording.seconds() - 0.05);
  EXPECT_GT(full, 1000.0);
  EXPECT_NEAR(quarter / full, 0.25, 0.05);
}

}  // namespace
