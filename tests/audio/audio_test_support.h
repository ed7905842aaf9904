/*
 * Gives each audio test a fresh bundle folder with an "Audio" subfolder, points the game's bundle
 * path at it, and after each test closes OpenAL and clears the effect-name table on the shared
 * manager so nothing carries into the next test. Tests write their sound files with addCaf before
 * calling openAndLoad, because loading scans the folder as it stands at that moment. The static
 * query helpers read one property of an OpenAL source or buffer, starting from 0, which is what
 * they return if the call leaves the value untouched.
 */
#pragma once
// A bundle with an "Audio" folder of sound files written by the test, and small OpenAL queries on what plays.
#include <AL/al.h>

#include <filesystem>
#include <string>

#include "audio/audio_manager.h"
#include "audio/sound_fixtures.h"
#include "os/paths.h"

namespace audio_fixtures {

class AudioBundleTest : public testing::Test {
 protected:
  // Runs once per suite, before any test opens a device; a backend already chosen in the
  // environment is kept.
  static void SetUpTestSuite() { useNullAudioBackendUnlessChosen(); }

  void SetUp() override {
    // freshFolder empties the folder first, so files written by an earlier test are never picked
    // up by the scan.
    bundle_ = freshFolder("bundle");
    std::filesystem::create_directories(audioFolder());
    os::Paths::setBundleDir(bundle_);
  }

  void TearDown() override {
    // The manager is a singleton, so without this reset one test's open device and effect names
    // would leak into the next.
    audio::AudioManager::instance().cleanUpOpenAL();
    audio::AudioManager::instance().setEffectNames({});
  }

  std::filesystem::path audioFolder() const { return bundle_ / "Audio"; }

  void addCaf(const std::string& fileName, double seconds, int channels = 1, int sampleRate = 44100) {
    writeCaf(audioFolder() / fileName, tone(channels, sampleRate, seconds), channels, sampleRate);
  }

  static void openAndLoad() {
    audio::AudioManager::instance().initOpenAL();
    audio::AudioManager::instance().loadAudioEffects();
  }

  static ALint sourceInt(ALuint source, ALenum parameter) {
    ALint value = 0;
    alGetSourcei(source, parameter, &value);
    return value;
  }
  static float sourceFloat(ALuint source, ALenum parameter) {
    float value = 0;
    alGetSourcef(source, parameter, &value);
    return value;
  }
  static ALint bufferInt(ALuint buffer, ALenum parameter) {
    ALint value = 0;
    alGetBufferi(buffer, parameter, &value);
    return value;
  }
  // The buffer that the named sound plays from (played once, then stopped).
  static ALuint bufferOf(const std::string& name) {
    const uint32_t source = audio::AudioManager::instance().playSound(name, 1.0f, 1.0f, false);
    // A 0 source is passed on as buffer 0, so callers get 0 whenever nothing could be played.
    if (source == 0) return 0;
    audio::AudioManager::instance().stopAudioEffect(source);
    return static_cast<ALuint>(sourceInt(source, AL_BUFFER));
  }

 private:
  std::filesystem::path bundle_;
};

}  // namespace audio_fixtures
