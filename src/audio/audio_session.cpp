#include "audio/audio_session.h"

namespace audio {

void AudioSession::initialize(InterruptionListener listener) {
  std::lock_guard lock(mutex_);
  listener_ = std::move(listener);
}

void AudioSession::setCategory(AudioSessionCategory category) {
  std::lock_guard lock(mutex_);
  category_ = category;
}

AudioSessionCategory AudioSession::category() const {
  std::lock_guard lock(mutex_);
  return category_;
}

void AudioSession::setActive(bool active) {
  std::lock_guard lock(mutex_);
  active_ = active;
}

bool AudioSession::isActive() const {
  std::lock_guard lock(mutex_);
  return active_;
}

void AudioSession::interrupt(uint32_t state) {
  InterruptionListener listener;
  {
    std::lock_guard lock(mutex_);
    listener = listener_;
  }
  // Outside the lock: the listener halts or resumes the sound service, which sets the session's state.
  if (listener) listener(state);
}

}  // namespace audio
