// The real shell run headless, fed the window events a desktop sends: focus, minimise and restore become the
// application's lifecycle calls. A process of its own, since a shell runs once per process.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/shell.h"

namespace {

// Records the lifecycle calls and the frames, and posts the scripted window events after the frames named.
struct WindowLifeDelegate : shell::ApplicationDelegate {
  struct Step {
    int frame;
    std::vector<SDL_WindowEventID> events;
  };
  std::vector<Step> script;
  std::vector<std::string> calls;

  bool didFinishLaunching() override {
    calls.push_back("launch");
    auto& shell = shell::Shell::instance();
    shell.setFrameCallback([this, &shell](double) {
      calls.push_back("frame " + std::to_string(shell.framesRun()));
      for (const Step& step : script) {
        if (step.frame != shell.framesRun()) continue;
        for (SDL_WindowEventID id : step.events) {
          SDL_Event event{};
          event.type = SDL_WINDOWEVENT;
          event.window.event = id;
          SDL_PushEvent(&event);
        }
      }
    });
    return true;
  }
  void willResignActive() override { calls.push_back("resign"); }
  void didBecomeActive() override { calls.push_back("active"); }
  void didEnterBackground() override { calls.push_back("background"); }
  void willEnterForeground() override { calls.push_back("foreground"); }
  void willTerminate() override { calls.push_back("terminate"); }
};

}  // namespace

TEST(ShellLifecycle, WindowFocusMinimiseAndRestoreMapToTheLifecycleOfTheApplication) {
  shell::ShellOptions options;
  options.device = *os::deviceProfileNamed("phone");
  options.headless = true;
  options.fixedDt = 0.02;
  options.frames = 6;

  WindowLifeDelegate delegate;
  delegate.script = {
      {0, {SDL_WINDOWEVENT_FOCUS_LOST}},
      {1, {SDL_WINDOWEVENT_FOCUS_GAINED}},
      // Minimised: resigns and goes to the background; focus while minimised changes nothing.
      {2, {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_GAINED}},
      {3, {SDL_WINDOWEVENT_RESTORED}},
      // Restored again while in the foreground: nothing.
      {4, {SDL_WINDOWEVENT_RESTORED}},
  };
  ASSERT_EQ(shell::Shell::instance().run(options, delegate), 0);

  EXPECT_EQ(delegate.calls, (std::vector<std::string>{"launch", "active", "frame 0", "resign", "frame 1", "active",
                                                      "frame 2", "resign", "background", "frame 3", "foreground",
                                                      "active", "frame 4", "frame 5", "resign", "terminate"}));
}
