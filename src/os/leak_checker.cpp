#include "os/leak_checker.h"

#ifdef ZORPA_SANITIZE
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#endif

namespace os {

#ifdef ZORPA_SANITIZE
namespace {

// The kernel marks a thread that has begun its exit (PF_EXITING in the flags, the 9th field of its stat) before
// it clears the thread's id, which is what ends a join, and keeps it listed until the exit is complete.
bool someThreadIsLeaving() {
  constexpr unsigned long kExiting = 0x4;
  std::error_code ec;
  for (std::filesystem::directory_iterator task("/proc/self/task", ec), end; !ec && task != end; task.increment(ec)) {
    std::ifstream stat(task->path() / "stat");
    std::string text;
    if (!std::getline(stat, text)) continue;  // gone already
    // The command name in parentheses may hold spaces; the fields after it (from the 3rd) have none.
    const size_t nameEnd = text.rfind(')');
    if (nameEnd == std::string::npos) continue;
    std::istringstream fields(text.substr(nameEnd + 1));
    std::string skipped;
    unsigned long flags = 0;
    for (int index = 3; index < 9; ++index) fields >> skipped;
    if (fields >> flags && (flags & kExiting)) return true;
  }
  return false;
}

}  // namespace
#endif

void checkForLeaksNow() {
#ifdef ZORPA_SANITIZE
  // A leaving thread is gone within milliseconds once it gets a core; the bound only keeps a stuck one from
  // holding the process forever.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (someThreadIsLeaving() && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  __lsan_do_leak_check();
#endif
}

}  // namespace os
