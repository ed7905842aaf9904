#include "services/analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "os/log.h"
#include "os/paths.h"

namespace services {
namespace {

double steadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Everything the handler needs is opened and formatted beforehand: inside a handler only async-signal-safe
// calls (write, sigaction, raise) may run.
struct FatalSignal {
  int number;
  const char* name;
  struct sigaction previous;
  char line[64];
  size_t length;
};
FatalSignal fatalSignals[] = {
    {SIGSEGV, "SIGSEGV", {}, {}, 0}, {SIGABRT, "SIGABRT", {}, {}, 0}, {SIGBUS, "SIGBUS", {}, {}, 0},
    {SIGFPE, "SIGFPE", {}, {}, 0},   {SIGILL, "SIGILL", {}, {}, 0},
};
int crashLogFd = -1;

// Records the crash line, then hands the signal to whoever handled it before us (the sanitizer's report, or the
// default action: a core dump): a fault happens again when the handler returns to the faulting instruction; a
// signal that was sent is sent again, and arrives once the handler has returned.
void onFatalSignal(int signal, siginfo_t* info, void*) {
  const int savedErrno = errno;
  for (FatalSignal& fatal : fatalSignals) {
    if (fatal.number != signal) continue;
    if (crashLogFd >= 0) [[maybe_unused]]
      auto written = ::write(crashLogFd, fatal.line, fatal.length);
    ::sigaction(signal, &fatal.previous, nullptr);
    if (info->si_code <= 0) ::raise(signal);
  }
  errno = savedErrno;
}

}  // namespace

std::filesystem::path Analytics::logFile() const { return os::Paths::dataDir() / "analytics.jsonl"; }

void Analytics::enableCrashReporting() {
  std::lock_guard lock(mutex_);
  if (crashLogFd >= 0) return;
  crashLogFd = ::open(logFile().c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  struct sigaction action {};
  action.sa_sigaction = onFatalSignal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;  // the sanitizers' alternate stack, when a thread has one
  sigemptyset(&action.sa_mask);
  for (FatalSignal& fatal : fatalSignals) {
    const int length = std::snprintf(fatal.line, sizeof fatal.line,
                                     "{\"kind\":\"crash\",\"signal\":%d,\"name\":\"%s\"}\n", fatal.number, fatal.name);
    fatal.length = static_cast<size_t>(std::max(length, 0));
    ::sigaction(fatal.number, &action, &fatal.previous);
  }
}

void Analytics::startSession(const std::string& apiKey) {
  // The key identifies the product to the analytics service; it is a setting and never written out.
  write("session", apiKey.empty() ? "started without a key" : "started", {});
}

void Analytics::logEvent(const std::string& name, const Parameters& parameters) { write("event", name, parameters); }

void Analytics::logTimedEvent(const std::string& name, const Parameters& parameters) {
  {
    std::lock_guard lock(mutex_);
    timedEventStarts_[name] = steadySeconds();
  }
  write("timed_event_start", name, parameters);
}

void Analytics::endTimedEvent(const std::string& name, const Parameters& parameters) {
  double seconds = -1;
  {
    std::lock_guard lock(mutex_);
    if (auto it = timedEventStarts_.find(name); it != timedEventStarts_.end()) {
      seconds = steadySeconds() - it->second;
      timedEventStarts_.erase(it);
    }
  }
  write("timed_event_end", name, parameters, seconds);
}

void Analytics::write(const std::string& kind, const std::string& name, const Parameters& parameters, double seconds) {
  nlohmann::json line = {{"kind", kind}, {"name", name}};
  if (!parameters.empty()) line["parameters"] = parameters;
  if (seconds >= 0) line["seconds"] = seconds;
  std::string text = line.dump() + '\n';
  std::lock_guard lock(mutex_);
  const int fd = ::open(logFile().c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    os::logfOnce("#Error: cannot write analytics to %s", logFile().c_str());
    return;
  }
  // A process killed in the middle of a line leaves it without its end: the first line of this process starts on
  // a line of its own, so only that broken line is lost.
  if (!checkedLastLine_) {
    checkedLastLine_ = true;
    char last = '\n';
    const off_t size = ::lseek(fd, 0, SEEK_END);
    if (size > 0 && ::pread(fd, &last, 1, size - 1) == 1 && last != '\n') text.insert(text.begin(), '\n');
  }
  // One write per line, so lines from one process never interleave.
  if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
    os::logfOnce("#Error: cannot write analytics to %s", logFile().c_str());
  ::close(fd);
}

}  // namespace services
