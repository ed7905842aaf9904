// The director's one link to the desktop shell, apart so that tests and tools link without it mattering.
#include "engine/director.h"
#include "shell/shell.h"

namespace engine {

void Director::attachToShell() {
  platform::Shell& shell = platform::Shell::instance();
  shell.setFrameCallback([](double dt) { Director::instance().mainLoop(dt); });
  shell.setTouchHandler([](platform::TouchPhase phase, const std::vector<platform::Touch>& touches) {
    Director::instance().handleTouches(phase, touches);
  });
  frameLoop_.start = [] { platform::Shell::instance().startFrameLoop(); };
  frameLoop_.stop = [] { platform::Shell::instance().stopFrameLoop(); };
  frameLoop_.setInterval = [](double seconds) { platform::Shell::instance().setFrameInterval(seconds); };
  shell.setFrameInterval(animationInterval_);
  if (animating_) {
    shell.startFrameLoop();
  } else {
    shell.stopFrameLoop();
  }
}

}  // namespace engine
