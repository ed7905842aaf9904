#pragma once
// When the next frame is due and the step it is given. A window's frames keep to the frame interval (unless the step
// is fixed) and the loop idles while they are stopped; headless frames follow each other at once. A fixed step is
// every frame's step; otherwise it is the time since the frame before, at most kLongestRealTimeStep. The first frame
// is due at once, with a step of one frame interval: a launch does not wait an interval before it draws anything.
#include <chrono>
#include <optional>

#include "shell/shell.h"

namespace shell {

class FramePacer {
 public:
  explicit FramePacer(const ShellOptions& options) : fixedStep_(options.fixedDt), window_(!options.headless) {}

  // The step of the frame to draw now, or nothing (after a short wait) when no frame is due yet.
  std::optional<double> nextStep(bool loopRunning, double frameInterval);

 private:
  using Clock = std::chrono::steady_clock;
  std::optional<double> fixedStep_;
  bool window_;
  std::optional<Clock::time_point> last_;  // when the frame before began; none before the first
};

}  // namespace shell
