/*
 * Runs the OpenAL side of the sound service. It opens the device and context outside the lock,
 * fills a fixed pool of sources, plays named buffers on them, and moves the shared State through
 * its session states. Every public method takes State's mutex before touching OpenAL, and the
 * State helpers (halt, resume, pause, unpause) expect it held. Until the session is opened, a halt
 * only records wantActive, which initOpenAL applies once the context exists. cleanUpOpenAL deletes
 * everything and returns the session to NotOpened, so initOpenAL can run again.
 */
#include "audio/audio_manager.h"

#include <alsa/asoundlib.h>

#include <cstdlib>

#include "audio/audio_session.h"
#include "audio/audio_state.h"
#include "os/leak_checker.h"
#include "os/log.h"

namespace audio {

using audio::AudioSession;
using audio::AudioSessionCategory;
using Session = AudioManager::State::Session;

namespace {
// Upper bound on the pool; preloadSources keeps only the sources OpenAL created without error, so
// the pool may hold fewer.
constexpr int kSourcePoolSize = 8;
}

AudioManager::AudioManager() : state_(std::make_unique<State>()) {}
AudioManager::~AudioManager() = default;

namespace {
// Matches ALSA's error-handler signature and discards every message.
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
}  // namespace

void AudioManager::silenceSoundLibraryErrors() {
  snd_lib_error_set_handler(ignoreAlsaError);
  setenv("ALSOFT_LOGLEVEL", "0", 0);
}

void AudioManager::initOpenAL() {
  {
    std::lock_guard lock(state_->mutex);
    // Only the first caller goes on. A concurrent or later call sees Opening, NoDevice or an
    // opened state and returns, so the device opens at most once until cleanUpOpenAL resets the
    // session.
    if (state_->session != Session::NotOpened) return;
    state_->session = Session::Opening;
  }
  // Opening a device can take a while; halts and resumes from the main thread must not wait for it.
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  {
    os::SystemLibraryAllocations soundLibrary;  // its back-end modules keep what they allocate here
    device = alcOpenDevice(nullptr);
    context = device ? alcCreateContext(device, nullptr) : nullptr;
  }

  // The lock is taken again only to publish the result. Halts that arrived meanwhile found
  // opened() false during Opening and only cleared wantActive.
  std::lock_guard lock(state_->mutex);
  State& state = *state_;
  if (!context) {
    // A device without a context is closed here, since State keeps neither.
    if (device) alcCloseDevice(device);
    os::log("No audio device could be opened; the game runs without sound.");
    state.session = Session::NoDevice;
    return;
  }
  state.mDevice = device;
  state.mContext = context;
  alcMakeContextCurrent(context);
  AudioSession& session = AudioSession::instance();
  // The listener goes through the service instance, so each interruption reaches haltOpenALSession
  // or resumeOpenALSession, which take the lock themselves.
  session.initialize([](uint32_t interruption) { AudioManager::instance().audioInterruptionListener(interruption); });
  session.setCategory(AudioSessionCategory::Ambient);
  session.setActive(true);
  state.session = Session::Active;
  // Sources are generated only after the context is made current, since OpenAL creates them in the
  // current context.
  state.preloadSources();
  // Applies a halt that arrived while opening, so the session goes straight from Active to Halted.
  if (!state.wantActive) state.halt();
}

// Clearing first lets a reopen after cleanUpOpenAL start from an empty pool. A failed alGenSources
// is skipped: with eight requested and two refused, the pool holds six.
void AudioManager::State::preloadSources() {
  sources.clear();
  for (int i = 0; i < kSourcePoolSize; ++i) {
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() == AL_NO_ERROR) sources.push_back(source);
  }
}

// Picks in three passes: the first source not playing; else the first playing source that does not
// loop, stopped; else the first source, stopped even if it loops. The pool must not be empty,
// which playSound checks before calling.
ALuint AudioManager::State::nextAvailableSource() {
  for (ALuint source : sources) {
    ALint sourceState = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &sourceState);
    if (sourceState != AL_PLAYING) return source;
  }
  os::log("Maximum number of OpenAL sources at use.");
  for (ALuint source : sources) {
    ALint looping = 0;
    alGetSourcei(source, AL_LOOPING, &looping);
    if (!looping) {
      alSourceStop(source);
      return source;
    }
  }
  os::log("Maximum number of OpenAL sources at use.");
  alSourceStop(sources.front());
  return sources.front();
}

uint32_t AudioManager::playSound(const std::string& name, float gain, float pitch, bool loops) {
  std::lock_guard lock(state_->mutex);
  State& state = *state_;
  // Halted, no context is current: nothing could play.
  if ((state.session != Session::Active && state.session != Session::Paused) || state.sources.empty()) return 0;
  // Clears an error left by earlier calls, so the check after setting up the source reports only
  // this call's errors.
  if (ALenum pending = alGetError(); pending != AL_NO_ERROR) os::logf("Audio error log was not clean: %d", pending);
  auto found = state.soundDictionary.find(name);
  // An unknown name returns 0 before a source is taken, so nothing playing is cut off.
  if (found == state.soundDictionary.end()) return 0;

  ALuint source = state.nextAvailableSource();
  // A paused source would refuse a new buffer; stopping it first makes every non-playing source usable.
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, 0);
  alSourcei(source, AL_BUFFER, static_cast<ALint>(found->second));
  alSourcef(source, AL_PITCH, pitch);
  alSourcef(source, AL_GAIN, gain);
  alSourcei(source, AL_LOOPING, loops ? AL_TRUE : AL_FALSE);
  // Any error in these setup calls returns 0 before the source is played.
  if (ALenum error = alGetError(); error != AL_NO_ERROR) {
    os::logf("Error Playing Sound! %d", error);
    return 0;
  }
  alSourcePlay(source);
  return source;
}

// Only an Active session is suspended. Unlike halt, pause stops no sources and keeps the context
// current, so playSound still accepts sounds while Paused.
void AudioManager::State::pause() {
  if (session != Session::Active) return;
  alcSuspendContext(mContext);
  session = Session::Paused;
}

void AudioManager::State::unpause() {
  if (session != Session::Paused) return;
  alcProcessContext(mContext);
  session = Session::Active;
}

// Before the device opens, only the wish is recorded for initOpenAL. Otherwise pool sources are
// stopped and the music paused while the context is still current; then the context is released
// and suspended. While Halted, ContextInScope borrows it back.
void AudioManager::State::halt() {
  if (!opened()) {
    wantActive = false;
    return;
  }
  // A second halt does nothing, so repeated interruptions are harmless.
  if (session == Session::Halted) return;
  for (ALuint source : sources) alSourceStop(source);
  music.haltWithSession();
  alcMakeContextCurrent(nullptr);
  alcSuspendContext(mContext);
  session = Session::Halted;
}

// unpause runs first, so a Paused session becomes Active and returns early. Only a Halted session
// is made current again and has its music restarted.
void AudioManager::State::resume() {
  wantActive = true;
  unpause();
  if (session != Session::Halted) return;
  alcMakeContextCurrent(mContext);
  alcProcessContext(mContext);
  session = Session::Active;
  music.resumeWithSession();
}

void AudioManager::haltOpenALSession() {
  std::lock_guard lock(state_->mutex);
  state_->halt();
  AudioSession::instance().setActive(false);
}

void AudioManager::resumeOpenALSession() {
  std::lock_guard lock(state_->mutex);
  AudioSession& session = AudioSession::instance();
  session.setCategory(AudioSessionCategory::Ambient);
  session.setActive(true);
  state_->resume();
}

void AudioManager::pauseAllSounds() {
  std::lock_guard lock(state_->mutex);
  state_->pause();
}

void AudioManager::resumeAllSounds() {
  std::lock_guard lock(state_->mutex);
  state_->unpause();
}

bool AudioManager::active() const {
  std::lock_guard lock(state_->mutex);
  return state_->session == Session::Active;
}

// Values other than the two interruption states have no effect.
void AudioManager::audioInterruptionListener(uint32_t state) {
  if (state == audio::AudioInterruptionBegins) {
    haltOpenALSession();
  } else if (state == audio::AudioInterruptionEnds) {
    resumeOpenALSession();
  }
}

void AudioManager::cleanUpOpenAL() {
  std::lock_guard lock(state_->mutex);
  State& state = *state_;
  AudioSession::instance().setActive(false);
  // A failed open is forgotten, so the next initOpenAL tries the device again.
  if (state.session == Session::NoDevice) state.session = Session::NotOpened;
  if (!state.opened()) return;

  // A Halted session has no current context, and the deletes below act on the current one.
  alcMakeContextCurrent(state.mContext);
  state.music.release();
  // Sources let go of their buffers first; a buffer still attached cannot be deleted.
  for (ALuint source : state.sources) {
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
  }
  alDeleteSources(static_cast<ALsizei>(state.sources.size()), state.sources.data());
  state.sources.clear();
  // Replaced buffers go first. Every pool source was detached just above and the music released,
  // so none of them still plays.
  state.deleteReplacedBuffers();
  // Clears a stale error, so each alDeleteBuffers check below reports only its own failure.
  alGetError();
  for (const auto& [name, buffer] : state.soundDictionary) {
    alDeleteBuffers(1, &buffer);
    if (ALenum error = alGetError(); error != AL_NO_ERROR) os::logf("Error Calling alDeleteBuffers: %d", error);
  }
  state.soundDictionary.clear();
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(state.mContext);
  alcCloseDevice(state.mDevice);
  state.mContext = nullptr;
  state.mDevice = nullptr;
  state.session = Session::NotOpened;
  // wantActive returns to its default, so a halt made before cleanup does not carry into the next
  // open. effectsLoaded reports false because the buffers are gone.
  state.wantActive = true;
  state.effectsLoaded = false;
}

}  // namespace audio
