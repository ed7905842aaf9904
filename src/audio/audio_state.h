#pragma once
// Inside the sound service: the OpenAL objects and session state that AudioManager and the music player share.
// OpenAL's current context is process-wide and halts may come from any thread, so one mutex guards all of it;
// every member function expects that mutex to be held.
#include <AL/al.h>
#include <AL/alc.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "audio/sound_file.h"

namespace audio {

// The music player's one source, outside the effect pool, looping a fully decoded track of the sound table.
struct MusicChannel {
  ALuint source = 0;
  bool playing = false;  // started and neither stopped nor paused by its owner
  float volume = 1.0f;
  std::filesystem::path track;  // the file of the loaded track

  void haltWithSession();
  void resumeWithSession();
  void release();
};

struct AudioManager::State {
  enum class Session { NotOpened, Opening, NoDevice, Active, Paused, Halted };

  std::mutex mutex;
  ALCcontext* mContext = nullptr;
  ALCdevice* mDevice = nullptr;  // none when opening failed
  Session session = Session::NotOpened;
  // The last halt or resume that arrived before the device was open; applied when it opens.
  bool wantActive = true;
  std::vector<ALuint> sources;
  std::map<std::string, ALuint> soundDictionary;
  // Buffers whose name was given a new sound while a source still played them; deleted once none does.
  std::vector<ALuint> replacedBuffers;
  SoundEffectTable effectNames;
  std::atomic<bool> effectsLoaded = false;
  audio::MusicChannel music;

  bool opened() const { return session == Session::Active || session == Session::Paused || session == Session::Halted; }

  void preloadSources();
  ALuint nextAvailableSource();
  void halt();
  void resume();
  void pause();
  void unpause();
  // Creates a buffer for the sound and stores it under the key, replacing an entry of the same key.
  void storeBuffer(const std::string& key, const audio::PcmSound& sound);
  // Deletes the replaced buffers that no source plays any more.
  void deleteReplacedBuffers();
  // The pool sources whose buffer is the one given.
  std::vector<ALuint> poolSourcesHolding(ALuint buffer) const;
};

// Makes the service's context current for the scope when a halt has left none current, so that buffers can be
// created and sources changed while the application is inactive.
class ContextInScope {
 public:
  explicit ContextInScope(const AudioManager::State& state)
      : borrowed_(state.session == AudioManager::State::Session::Halted) {
    if (borrowed_) alcMakeContextCurrent(state.mContext);
  }
  ~ContextInScope() {
    if (borrowed_) alcMakeContextCurrent(nullptr);
  }
  ContextInScope(const ContextInScope&) = delete;
  ContextInScope& operator=(const ContextInScope&) = delete;

 private:
  bool borrowed_;
};

}  // namespace audio
