// A process that misbehaves on purpose, for the tests of what a crash and a leak leave behind:
//   misbehaving_child crash <fault|sent-segv|abort> <data-dir>   crashes with crash reporting on
//   misbehaving_child leak <none|ours>                           opens the system libraries, draws, then exits
//                                                                 (with one block of ours lost, for "ours")
#include <GLES2/gl2.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/analytics.h"
#include "platform/paths.h"
#include "platform/shell.h"

namespace {

int crash(std::string_view how) {
  const rlimit noCoreDump{0, 0};  // the test wants the signal, not a core file
  ::setrlimit(RLIMIT_CORE, &noCoreDump);
  platform::Analytics::instance().enableCrashReporting();
  if (how == "fault") {
    volatile std::uintptr_t unmapped = 16;  // volatile: neither the compiler nor UBSan sees this store coming
    *reinterpret_cast<volatile int*>(unmapped) = 1;
  } else if (how == "sent-segv") {
    ::kill(::getpid(), SIGSEGV);
  } else if (how == "abort") {
    std::abort();
  }
  return 2;  // still alive: the crash did not happen
}

[[gnu::noinline]] void leakOnPurpose() {
  int* volatile lost = new int[32];
  lost[0] = 1;
}

int leak(std::string_view what) {
  platform::Shell& shell = platform::Shell::instance();
  if (!shell.openHeadless(*platform::deviceProfileNamed("phone"))) return 3;
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  int width = 0, height = 0;
  if (shell.readDevicePixels(width, height).empty()) return 4;
  if (what == "ours") leakOnPurpose();
  shell.close();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc > 1 ? argv[1] : "";
  if (mode == "crash" && argc == 4) {
    platform::Paths::setDataDir(argv[3]);
    return crash(argv[2]);
  }
  if (mode == "leak" && argc == 3) return leak(argv[2]);
  return 64;
}
