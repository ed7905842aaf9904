#include "shell/frame_pacer.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "os/background_work.h"

namespace shell {

std::optional<double> FramePacer::nextStep(bool loopRunning, double frameInterval) {
  if (!loopRunning && window_) {
    SDL_WaitEventTimeout(nullptr, 100);
    last_ = Clock::now();
    return std::nullopt;
  }
  const Clock::time_point now = Clock::now();
  const double elapsed = last_ ? std::chrono::duration<double>(now - *last_).count() : frameInterval;
  if (!fixedStep_ && window_ && elapsed < frameInterval * 0.9) {
    SDL_Delay(1);
    return std::nullopt;
  }
  last_ = now;
  if (!fixedStep_) return std::min(elapsed, kLongestRealTimeStep);
  // A replay's frame sees the background work of the frames before it done (or waiting for this frame to
  // serve it), however slow the machine: so the same script gives the same frames everywhere.
  os::BackgroundWork::waitUntilSettled();
  return *fixedStep_;
}

}  // namespace shell
