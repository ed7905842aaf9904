// The process entry: reads the shell's options and runs the application in a window or headless.
#include <cstdio>

#include "app/app_controller.h"
#include "audio/audio_manager.h"
#include "game/ninja_game.h"
#include "os/leak_checker.h"
#include "shell/shell.h"

int main(int argc, char** argv) {
  std::string error;
  auto options = shell::parseShellOptions(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  if (options->help) {
    std::printf("%s\n", shell::shellHelp().c_str());
    return 0;
  }
  if (!shell::resolveShellPaths(*options, error)) {
    std::fprintf(stderr, "zorpa: %s\n", error.c_str());
    return 1;
  }
  audio::AudioManager::silenceSoundLibraryErrors();
  int status = 0;
  {
    app::AppController controller([] { return game::NinjaGame::scene(); });
    status = shell::Shell::instance().run(*options, controller);
  }  // the controller's queue thread is joined here, before the leak check
  os::checkForLeaksNow();
  return status;
}
