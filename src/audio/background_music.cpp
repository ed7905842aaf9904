/*
 * Drives the music channel kept in the sound service's shared State, and every call takes the
 * service's mutex. play looks up the track's buffer by the file's stem. When the buffer is absent,
 * play decodes it through the service outside the lock, then relocks, checks again that the
 * session is open, and points the channel's own looping source at the buffer. Calls made while
 * Halted borrow the context through ContextInScope and leave the source unstarted but marked
 * playing, so the session's resume starts it through resumeWithSession.
 */
#include "audio/background_music.h"

#include <algorithm>

#include "audio/audio_manager.h"
#include "audio/audio_state.h"
#include "os/log.h"

namespace audio {

void MusicChannel::haltWithSession() {
  // Only a track its owner left playing is paused, so the session's resume does not restart one
  // the owner paused.
  if (source && playing) alSourcePause(source);
}

void MusicChannel::resumeWithSession() {
  if (source && playing) alSourcePlay(source);
}

// The buffer is detached before the source is deleted, while the buffer itself stays in the sound
// table for the next start.
void MusicChannel::release() {
  if (source) {
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    alDeleteSources(1, &source);
  }
  // These are reset even without a source, so a failed play leaves the channel empty and track()
  // reports nothing.
  source = 0;
  playing = false;
  track.clear();
}

bool BackgroundMusic::play(const std::filesystem::path& path) {
  AudioManager::State& state = *AudioManager::instance().state_;
  // A track is decoded once per process: the folder scan may have loaded it already, and a track decoded here is
  // kept in the same table, so switching tracks neither decodes again nor holds a second copy.
  const std::string key = path.stem().string();
  bool loaded = false;
  {
    std::lock_guard lock(state.mutex);
    if (!state.opened()) return false;
    loaded = state.soundDictionary.count(key) != 0;
  }
  // Decoding a whole track takes a moment; the sound service decodes outside its lock, so halts are not held up.
  if (!loaded && AudioManager::instance().loadCompressedAudioFilePath(path) != 0) return false;

  std::lock_guard lock(state.mutex);
  // Checked again after relocking, since a cleanUpOpenAL during the decode closes the device.
  if (!state.opened()) return false;
  ContextInScope context(state);
  MusicChannel& music = state.music;
  alGetError();
  // The source is created once and reused across tracks; release sets it back to 0.
  if (!music.source) alGenSources(1, &music.source);
  alSourceStop(music.source);
  alSourcei(music.source, AL_BUFFER, static_cast<ALint>(state.soundDictionary[key]));
  alSourcei(music.source, AL_LOOPING, AL_TRUE);
  alSourcef(music.source, AL_GAIN, music.volume);
  if (ALenum error = alGetError(); error != AL_NO_ERROR) {
    os::logf("Cannot play music %s: OpenAL error %d", path.c_str(), error);
    // On any setup error the channel is released, so no half-configured source remains.
    music.release();
    return false;
  }
  music.playing = true;
  music.track = path;
  // While halted the track waits; the session's resume starts it.
  if (state.session != AudioManager::State::Session::Halted) alSourcePlay(music.source);
  return true;
}

void BackgroundMusic::stop() {
  AudioManager::State& state = *AudioManager::instance().state_;
  std::lock_guard lock(state.mutex);
  if (!state.opened()) return;
  ContextInScope context(state);
  state.music.release();
}

void BackgroundMusic::pause() {
  AudioManager::State& state = *AudioManager::instance().state_;
  std::lock_guard lock(state.mutex);
  if (!state.opened() || !state.music.source) return;
  ContextInScope context(state);
  alSourcePause(state.music.source);
  state.music.playing = false;
}

void BackgroundMusic::resume() {
  AudioManager::State& state = *AudioManager::instance().state_;
  std::lock_guard lock(state.mutex);
  // A track already playing, or none loaded, is left alone. While Halted only the flag is set, and
  // the session's resume starts the source.
  if (!state.opened() || !state.music.source || state.music.playing) return;
  state.music.playing = true;
  if (state.session != AudioManager::State::Session::Halted) alSourcePlay(state.music.source);
}

void BackgroundMusic::setVolume(float volume) {
  AudioManager::State& state = *AudioManager::instance().state_;
  std::lock_guard lock(state.mutex);
  // The volume is stored even without a device or track, so the next play applies it.
  state.music.volume = std::clamp(volume, 0.0f, 1.0f);
  if (!state.opened() || !state.music.source) return;
  ContextInScope context(state);
  alSourcef(state.music.source, AL_GAIN, state.music.volume);
}

float BackgroundMusic::volume() const {
  AudioManager::State& state = *AudioManager::instance().state_;
  std::lock_guard lock(state.mutex);
  return state.music.volume;
}

std::filesystem::path BackgroundMusic::track() const {
  AudioManager::State& state = *AudioManager::instance().state_;
  std::lock_guard lock(state.mutex);
  return state.music.track;
}

bool BackgroundMusic::isPlaying() const {
  AudioManager::State& state = *AudioManager::instance().state_;
  std::lock_guard lock(state.mutex);
  // While Halted the source is paused, so this reports false even though playing is still set.
  if (!state.opened() || !state.music.source) return false;
  ContextInScope context(state);
  ALint sourceState = 0;
  alGetSourcei(state.music.source, AL_SOURCE_STATE, &sourceState);
  return sourceState == AL_PLAYING;
}

}  // namespace audio
