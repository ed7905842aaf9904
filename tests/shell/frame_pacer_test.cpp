// When frames are due and the steps they get: a window's first frame at once, headless frames and fixed steps at
// once.
#include "shell/frame_pacer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

constexpr double kInterval = 1.0 / 60;

shell::FramePacer pacer(bool headless, std::optional<double> fixedStep = std::nullopt) {
  shell::ShellOptions options;
  options.headless = headless;
  options.fixedDt = fixedStep;
  return shell::FramePacer(options);
}

}  // namespace

TEST(FramePacer, AWindowsFirstFrameIsDueAtOnceWithAStepOfOneInterval) {
  shell::FramePacer window = pacer(false);
  EXPECT_EQ(window.nextStep(true, kInterval), kInterval);
  // Later frames get the time since the one before.
  std::this_thread::sleep_for(std::chrono::duration<double>(kInterval));
  const std::optional<double> step = window.nextStep(true, kInterval);
  ASSERT_TRUE(step);
  EXPECT_GE(*step, kInterval);
}

TEST(FramePacer, HeadlessFramesAndFixedStepsFollowAtOnce) {
  struct Case {
    bool headless;
    std::optional<double> fixedStep;
  } cases[] = {{true, std::nullopt}, {true, 0.25}, {false, 0.25}};
  for (const Case& c : cases) {
    shell::FramePacer frames = pacer(c.headless, c.fixedStep);
    for (int frame = 0; frame < 3; ++frame) {
      const std::optional<double> step = frames.nextStep(true, kInterval);
      ASSERT_TRUE(step) << c.headless << " frame " << frame;
      if (c.fixedStep) EXPECT_EQ(*step, *c.fixedStep);
      else EXPECT_LE(*step, shell::kLongestRealTimeStep);
    }
  }
}
