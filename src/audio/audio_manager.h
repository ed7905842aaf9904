#pragma once
// The process-wide sound-effect service on OpenAL: one device and context, a fixed pool of eight sources, one buffer
// per sound file of the bundle folder "Audio" (named by the file's base name), and the effect table with its random
// variations and pitch rules.
//
// Every operation is safe from any thread and in every state: before initOpenAL, while it runs on the loading
// thread, without an audio device (the game then runs silent), while halted, and after cleanUpOpenAL. A halt or
// resume that arrives before the device is open is remembered and applied once it is.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "audio/sound_effect.h"
#include "os/service.h"

namespace audio {

class BackgroundMusic;

class AudioManager : public os::Service<AudioManager> {
 public:
  // Silences the sound libraries' own error output (ALSA's and OpenAL Soft's), which a machine without an audio
  // device fills with lines before the game's own one; an ALSOFT_LOGLEVEL already set is kept. Call at start-up,
  // before other threads run.
  static void silenceSoundLibraryErrors();
  // Opens the default device, a context, the audio session and the source pool. Called once by the loading thread.
  void initOpenAL();
  // Loads every ".caf" and ".m4a" file of the bundle folder "Audio" (case-insensitive extensions, sorted names).
  // A base name already loaded is skipped, so of two files of a name the first that loads is kept; a file that
  // fails leaves its name to the next. Called once by the loading thread after initOpenAL.
  void loadAudioEffects();
  bool effectsLoaded() const;
  // The bytes of decoded sound the buffers hold (the sound files and the music tracks played).
  size_t soundBytes() const;
  // Load one file into a buffer stored under its base name: 0 on success, -1 on failure (logged). A name already
  // held gets the new sound; its old buffer goes once no source plays it any more.
  // `mono` does not decide the buffer's format: a ".caf" file says its own channels and rate, and a buffer
  // declared otherwise would play a stereo file at half speed or a 22 kHz one at double speed. The folder scan
  // passes true, as callers always have.
  int loadAudioFilePath(const std::filesystem::path& path, bool mono);
  int loadCompressedAudioFilePath(const std::filesystem::path& path);
  // As loadAudioFilePath for "<name>.caf" of the bundle folder "Audio", stored under the name; logs the buffer.
  int loadAudioFileName(const std::string& name, bool mono);

  // Plays the named buffer on a pool source; returns the source id, or 0 when nothing plays.
  uint32_t playSound(const std::string& name, float gain, float pitch, bool loops);

  // Stop all pool sounds and suspend the session; restart it. Sounds stay stopped; the music pauses and goes on.
  void haltOpenALSession();
  void resumeOpenALSession();
  // Suspend the context and clear `active`; process it again and set `active`. Sounds are neither stopped nor
  // refused meanwhile. A resume of the session processes the context too, so it ends a pause.
  void pauseAllSounds();
  void resumeAllSounds();
  // True while the session runs (opened, neither halted nor paused).
  bool active() const;
  // The audio session's interruption listener: 1 halts, 0 resumes, other states are ignored.
  void audioInterruptionListener(uint32_t state);
  // Stops and deletes every source and buffer, closes the device; initOpenAL may open it again.
  void cleanUpOpenAL();

  // The effect table, installed by the asset service before initOpenAL.
  SoundEffectTable effectNames() const;
  void setEffectNames(SoundEffectTable effectNames);

  // Plays a variation of the effect under key effect + type, with its pitch rule. Returns the source id or 0.
  uint32_t playAudioEffect(const std::string& effect, const std::string& type);
  // As above; a pitch above 0 is used as it is, any other value asks for the effect's pitch rule.
  uint32_t playAudioEffectPitch(const std::string& effect, const std::string& type, float pitch);
  // With the given gain and the effect's fixed pitch, whatever its pitch mode.
  uint32_t playAudioEffect(const std::string& effect, const std::string& type, float gain);
  // Act on a source returned by a play: return its id, or 0 when OpenAL refuses.
  uint32_t stopAudioEffect(uint32_t source);
  uint32_t setEffectPitch(uint32_t source, float pitch);
  uint32_t setEffectGain(uint32_t source, float gain);
  // Act on every pool source that holds the named sound.
  void stopSound(const std::string& name);
  void setPitchForSound(const std::string& name, float value);

  // The OpenAL state, shared with the music player under one lock (audio_state.h).
  struct State;

 private:
  friend os::Service<AudioManager>;
  friend class audio::BackgroundMusic;
  AudioManager();
  ~AudioManager();

  std::unique_ptr<State> state_;
};

}  // namespace audio
