#include "platform/analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>

#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/paths.h"

namespace platform {
namespace {

double steadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Opened once, so the signal handler only needs write(), which is safe inside a handler.
int crashLogFd = -1;

void onFatalSignal(int signal) {
  if (crashLogFd >= 0) {
    char line[64];
    const int length = std::snprintf(line, sizeof line, "{\"kind\":\"crash\",\"signal\":%d}\n", signal);
    if (length > 0) [[maybe_unused]] auto written = ::write(crashLogFd, line, static_cast<size_t>(length));
  }
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace

std::filesystem::path Analytics::logFile() const { return Paths::dataDir() / "analytics.jsonl"; }

void Analytics::enableCrashReporting() {
  std::lock_guard lock(mutex_);
  if (crashLogFd >= 0) return;
  crashLogFd = ::open(logFile().c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) std::signal(signal, onFatalSignal);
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

void Analytics::write(const std::string& kind, const std::string& name, const Parameters& parameters,
                      double seconds) {
  nlohmann::json line = {{"kind", kind}, {"name", name}};
  if (!parameters.empty()) line["parameters"] = parameters;
  if (seconds >= 0) line["seconds"] = seconds;
  std::string text = line.dump() + '\n';
  std::lock_guard lock(mutex_);
  const int fd = ::open(logFile().c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    logfOnce("#Error: cannot write analytics to %s", logFile().c_str());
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
    logfOnce("#Error: cannot write analytics to %s", logFile().c_str());
  ::close(fd);
}

}  // namespace platform
