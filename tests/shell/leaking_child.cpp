// A process that opens the system libraries and draws, then exits, for the test of what the leak checker reports:
//   leaking_child <none|ours>   (with one block of ours lost, for "ours")
#include <GLES2/gl2.h>

#include <string_view>

#include "os/leak_checker.h"
#include "shell/shell.h"

namespace {

[[gnu::noinline]] void leakOnPurpose() {
  int* volatile lost = new int[32];
  lost[0] = 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 64;
  const std::string_view what = argv[1];
  shell::Shell& shell = shell::Shell::instance();
  if (!shell.openHeadless(*os::deviceProfileNamed("phone"))) return 3;
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  int width = 0, height = 0;
  if (shell.readDevicePixels(width, height).empty()) return 4;
  if (what == "ours") leakOnPurpose();
  shell.close();
  os::checkForLeaksNow();
  return 0;
}
