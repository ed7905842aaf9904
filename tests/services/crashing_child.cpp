// A process that crashes on purpose with crash reporting on, for the test of what a crash leaves behind:
//   crashing_child <fault|sent-segv|abort> <data-dir>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "os/paths.h"
#include "services/analytics.h"

int main(int argc, char** argv) {
  if (argc != 3) return 64;
  const std::string_view how = argv[1];
  os::Paths::setDataDir(argv[2]);
  const rlimit noCoreDump{0, 0};  // the test wants the signal, not a core file
  ::setrlimit(RLIMIT_CORE, &noCoreDump);
  services::Analytics::instance().enableCrashReporting();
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
