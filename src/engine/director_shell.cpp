// The director's one link to the desktop shell, apart so that tests and tools link without it mattering.
#include "engine/director.h"
#include "shell/shell.h"

namespace engine {

void Director::attachToShell() {
  shell::Shell& shell = shell::Shell::instance();
  shell.setFrameCallback([](double dt) { Director::instance().mainLoop(dt); });
  shell.setTouchHandler([](shell::TouchPhase phase, const std::vector<shell::Touch>& touches) {
    Director::instance().handleTouches(phase, touches);
  });
  frameLoop_.start = [] { shell::Shell::instance().startFrameLoop(); };
  frameLoop_.stop = [] { shell::Shell::instance().stopFrameLoop(); };
  frameLoop_.setInterval = [](double seconds) { shell::Shell::instance().setFrameInterval(seconds); };
  shell.setFrameInterval(animationInterval_);
  if (animating_) {
    shell.startFrameLoop();
  } else {
    shell.stopFrameLoop();
  }
}

}  // namespace engine
