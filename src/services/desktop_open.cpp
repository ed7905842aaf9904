/*
 * Hands a target to the desktop's opener and escapes text for use in URLs. openWithDesktop refuses
 * targets that begin with '-', spawns the opener by PATH lookup with this process's environment,
 * and reaps it on a detached thread that reports the exit status. percentEscape works one byte at
 * a time.
 */
#include "services/desktop_open.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <thread>
#include <vector>

#include "os/log.h"

extern char** environ;

namespace services {

bool openWithDesktop(const std::string& target, std::function<void(int)> finished) {
  if (target.empty() || target.front() == '-') {
    os::log("#Error: Desktop hand-off refused: the target is empty or looks like an option");
    return false;
  }
  std::string program = "xdg-open";
  std::string argument = target;
  // posix_spawnp takes non-const char pointers, so the program name and target are copied into
  // strings whose buffers stay alive through the call.
  std::vector<char*> argv{program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  if (const int error = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ); error != 0) {
    os::logf("#Error: Desktop hand-off: %s could not be started (%s)", program.c_str(), std::strerror(error));
    return false;
  }
  std::thread([pid, finished = std::move(finished)] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    const int exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (exitStatus != 0) os::logf("#Error: Desktop hand-off: the opener ended with status %d", exitStatus);
    if (finished) finished(exitStatus);
  }).detach();
  return true;
}

std::string percentEscape(const std::string& text) {
  static constexpr std::string_view kEscaped = "%<>\\^`{|}\" ";
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  for (const unsigned char c : text) {
    // For example, a space (0x20) becomes "%20" and "é" in UTF-8 (0xC3 0xA9) becomes "%C3%A9",
    // while "/" and "?" pass through unchanged.
    if (c < 0x21 || c > 0x7e || kEscaped.find(static_cast<char>(c)) != std::string_view::npos) {
      escaped += '%';
      escaped += kHex[c >> 4];
      escaped += kHex[c & 0xf];
    } else {
      escaped += static_cast<char>(c);
    }
  }
  return escaped;
}

}  // namespace services
