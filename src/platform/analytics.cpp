#include "platform/analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>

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
  std::lock_guard lock(mutex_);
  std::ofstream out(logFile(), std::ios::app);
  if (!out) {
    logf("#Error: cannot write analytics to %s", logFile().c_str());
    return;
  }
  out << line.dump() << '\n';
}

}  // namespace platform
