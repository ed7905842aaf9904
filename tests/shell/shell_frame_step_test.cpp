// The real shell run headless with one frame that stalls for a second and a half, as a stopped or swapped-out
// process does. In real time the next frame's step is the longest step, not the stall; a fixed step stays
// exactly the step asked for, however long a frame takes and even above that bound. A shell runs once per
// process: the build makes this test once for each way of stepping (ZORPA_FIXED_STEP, 0 for real time).
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "shell/shell.h"

namespace {

constexpr int kStalledFrame = 2;

struct StallingDelegate : shell::ApplicationDelegate {
  std::vector<double> steps;
  bool didFinishLaunching() override {
    auto& shell = shell::Shell::instance();
    shell.setFrameCallback([this, &shell](double dt) {
      steps.push_back(dt);
      if (shell.framesRun() == kStalledFrame) std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    });
    return true;
  }
};

}  // namespace

TEST(ShellFrameStep, AStallGivesTheNextFrameTheLongestStepInRealTimeAndAFixedStepStaysExact) {
  constexpr double fixedStep = ZORPA_FIXED_STEP;
  shell::ShellOptions options;
  options.device = *os::deviceProfileNamed("phone");
  options.headless = true;
  if (fixedStep > 0) options.fixedDt = fixedStep;
  options.frames = 5;

  StallingDelegate delegate;
  ASSERT_EQ(shell::Shell::instance().run(options, delegate), 0);
  ASSERT_EQ(delegate.steps.size(), 5u);
  for (size_t frame = 0; frame < delegate.steps.size(); ++frame) {
    const double step = delegate.steps[frame];
    if (fixedStep > 0) {
      EXPECT_EQ(step, fixedStep) << "frame " << frame;
      continue;
    }
    EXPECT_GE(step, 0.0) << "frame " << frame;
    EXPECT_LE(step, shell::kLongestRealTimeStep) << "frame " << frame;
  }
  if (fixedStep == 0) {
    EXPECT_EQ(delegate.steps[kStalledFrame + 1], shell::kLongestRealTimeStep);
  }
}
