#pragma once
// The application's audio session: its category, whether it is active, and the listener that hears of
// interruptions (another program taking the sound over, state 1, and giving it back, state 0). Nothing on the desktop
// interrupts by itself; interrupt() raises one, for tests and for the shell should it learn of one.
#include <cstdint>
#include <functional>
#include <mutex>

#include "os/service.h"

namespace audio {

enum class AudioSessionCategory { SoloAmbient, Ambient };

enum AudioInterruptionState : uint32_t {
  AudioInterruptionEnds = 0,
  AudioInterruptionBegins = 1,
};

class AudioSession : public os::Service<AudioSession> {
 public:
  using InterruptionListener = std::function<void(uint32_t state)>;

  // Installs the listener, replacing an earlier one.
  void initialize(InterruptionListener listener);
  void setCategory(AudioSessionCategory category);
  AudioSessionCategory category() const;
  void setActive(bool active);
  bool isActive() const;

  // Calls the listener with the state, on the calling thread.
  void interrupt(uint32_t state);

 private:
  friend os::Service<AudioSession>;
  AudioSession() = default;

  mutable std::mutex mutex_;
  InterruptionListener listener_;
  AudioSessionCategory category_ = AudioSessionCategory::SoloAmbient;
  bool active_ = false;
};

}  // namespace audio
