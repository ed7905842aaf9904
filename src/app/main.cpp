// The process entry: reads the shell's options and runs the application in a window or headless.
#include <GLES2/gl2.h>

#include <cstdio>

#include "app/gui_manager.h"
#include "platform/log.h"
#include "platform/shell.h"

namespace {

// Until the game scene is wired in, the application shows the night sky it will draw on.
class AppController : public platform::ApplicationDelegate {
 public:
  bool didFinishLaunching() override {
    GuiManager::instance().setRetinaValue(platform::currentDevice().retina());
    platform::Shell::instance().setFrameCallback([](double) {
      glClearColor(0.05f, 0.07f, 0.16f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
    });
    return true;
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto options = platform::parseShellOptions(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  AppController controller;
  return platform::Shell::instance().run(*options, controller);
}
