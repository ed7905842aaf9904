#include "services/analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "os/files.h"
#include "os/log.h"
#include "os/paths.h"

namespace services {
namespace {

// Some thousands of events, far more than come between two looks at the log; past it, the newest half is kept.
constexpr uint64_t kMaximumLogSize = 1u << 20;
constexpr uint64_t kKeptSize = kMaximumLogSize / 2;
constexpr int kAppendFlags = O_RDWR | O_APPEND | O_CREAT;

double steadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Everything the handler needs is opened and formatted beforehand: inside a handler only async-signal-safe
// calls (write, lseek, ftruncate, sigaction, raise) may run.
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
// Read by the handler on whichever thread faults.
std::atomic<int> crashLogFd = -1;
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads it");

// Writes the bytes at the end of the file in one write, or nothing: what a full disk cuts short is taken back,
// so no line is ever left half.
bool appendWhole(int fd, const char* bytes, size_t length) {
  const off_t end = ::lseek(fd, 0, SEEK_END);
  const ssize_t written = ::write(fd, bytes, length);
  if (written == static_cast<ssize_t>(length)) return true;
  if (written > 0 && end >= 0) [[maybe_unused]]
    auto truncated = ::ftruncate(fd, end);
  return false;
}

// Records the crash line, then hands the signal to whoever handled it before us (the sanitizer's report, or the
// default action: a core dump): a fault happens again when the handler returns to the faulting instruction; a
// signal that was sent is sent again, and arrives once the handler has returned.
void onFatalSignal(int signal, siginfo_t* info, void*) {
  const int savedErrno = errno;
  for (FatalSignal& fatal : fatalSignals) {
    if (fatal.number != signal) continue;
    if (const int fd = crashLogFd.load(); fd >= 0) appendWhole(fd, fatal.line, fatal.length);
    ::sigaction(signal, &fatal.previous, nullptr);
    if (info->si_code <= 0) ::raise(signal);
  }
  errno = savedErrno;
}

}  // namespace

std::filesystem::path Analytics::logFile() const { return os::Paths::dataDir() / "analytics.jsonl"; }

int Analytics::openLog(uint64_t& size) {
  const std::filesystem::path file = logFile();
  if (file != tidiedLog_) {
    // The temporary of a trim that a crash cut short is of no use: the log it was to replace is still there.
    os::removeLeftoverTemporaries(file);
    tidiedLog_ = file;
  }
  std::error_code error;
  const int fd = os::openRegularFile(file, kAppendFlags, size, error);
  if (fd < 0) {
    if (os::isDamaged(error)) return beginNewLog(error.message(), size);
    os::logfOnce("#Error: cannot write analytics to %s", file.c_str());
    return -1;
  }
  // A file system that lost a crash's last writes reads them as NUL bytes: lines appended after those would follow
  // a run no reader of lines gets past.
  char last = '\n';
  if (size > 0 && ::pread(fd, &last, 1, static_cast<off_t>(size - 1)) == 1 && last == '\0') {
    ::close(fd);
    return beginNewLog("damaged: it ends in NUL bytes", size);
  }
  return fd;
}

int Analytics::beginNewLog(const std::string& why, uint64_t& size) {
  const std::filesystem::path file = logFile();
  // Whatever is there is kept whole, and the events go on in a new log.
  const auto aside = os::moveAside(file);
  if (!aside) {
    // Every write would find it again.
    os::logfOnce("#Error: the analytics log %s is %s and cannot be moved aside; no analytics are written", file.c_str(),
                 why.c_str());
    return -1;
  }
  os::logf("#Error: the analytics log %s is %s; moved to %s and a new log begun", file.c_str(), why.c_str(),
           aside->c_str());
  std::error_code error;
  const int fd = os::openRegularFile(file, kAppendFlags, size, error);
  if (fd < 0) {
    os::logfOnce("#Error: cannot write analytics to %s", file.c_str());
    return -1;
  }
  // A crash line goes to the new log too.
  if (const int crash = crashLogFd.load(); crash >= 0) ::dup2(fd, crash);
  return fd;
}

void Analytics::reopenCrashLog() {
  uint64_t size = 0;
  const int fd = openLog(size);
  if (fd < 0) return;
  const int current = crashLogFd.load();
  if (current < 0) {
    crashLogFd.store(fd);
    return;
  }
  // The new file takes the old one's number at once: a crash at any moment writes to one of them.
  ::dup2(fd, current);
  ::close(fd);
}

void Analytics::enableCrashReporting() {
  std::lock_guard lock(mutex_);
  reopenCrashLog();
  if (crashHandlersInstalled_) return;
  crashHandlersInstalled_ = true;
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
  for (const auto& [key, value] : parameters)
    line["parameters"][key] = std::visit([](const auto& given) { return nlohmann::json(given); }, value);
  if (seconds >= 0) line["seconds"] = seconds;
  std::string text = line.dump() + '\n';
  std::lock_guard lock(mutex_);
  uint64_t size = 0;
  const int fd = openLog(size);
  if (fd < 0) return;
  if (size + text.size() > kMaximumLogSize) {
    trimAndAppend(fd, size, text);
  } else {
    // A process killed in the middle of a line leaves it without its end: the first line of this process starts
    // on a line of its own, so only that broken line is lost.
    char last = '\n';
    if (!checkedLastLine_ && size > 0 && ::pread(fd, &last, 1, static_cast<off_t>(size - 1)) == 1 && last != '\n')
      text.insert(text.begin(), '\n');
    // One write per line, so lines from one process never interleave.
    if (!appendWhole(fd, text.data(), text.size()))
      os::logfOnce("#Error: cannot write analytics to %s", logFile().c_str());
  }
  checkedLastLine_ = true;
  ::close(fd);
}

void Analytics::trimAndAppend(int fd, uint64_t size, const std::string& text) {
  const uint64_t start = size > kKeptSize ? size - kKeptSize : 0;
  std::string kept(static_cast<size_t>(size - start), '\0');
  size_t got = 0;
  while (got < kept.size()) {
    const ssize_t n = ::pread(fd, kept.data() + got, kept.size() - got, static_cast<off_t>(start + got));
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  kept.resize(got);
  // The cut falls inside a line: the log goes on from the first whole one.
  if (start > 0) {
    const size_t firstLineEnd = kept.find('\n');
    kept.erase(0, firstLineEnd == std::string::npos ? kept.size() : firstLineEnd + 1);
  }
  // Nothing whole to keep, or NUL bytes among what would be kept (lines appended after a lost end): the log is set
  // aside whole instead, so none of its events are lost.
  std::string damage;
  if (kept.empty()) damage = "damaged: no line begins in its last " + std::to_string(kKeptSize) + " bytes";
  else if (kept.find('\0') != std::string::npos) damage = "damaged: NUL bytes among its newest lines";
  if (!damage.empty()) {
    uint64_t newSize = 0;
    const int newLog = beginNewLog(damage, newSize);
    if (newLog < 0) return;
    if (!appendWhole(newLog, text.data(), text.size()))
      os::logfOnce("#Error: cannot write analytics to %s", logFile().c_str());
    ::close(newLog);
    return;
  }
  // A line the log ends inside (a process killed while writing it) is ended, so the next one starts on its own.
  if (kept.back() != '\n') kept += '\n';
  // Written whole in place of the old log, or not at all (that failure is logged there).
  if (!os::writeFileAtomically(logFile(), kept + text)) return;
  os::logf("The analytics log %s passed %llu bytes; its newest %zu bytes are kept", logFile().c_str(),
           static_cast<unsigned long long>(kMaximumLogSize), kept.size());
  if (crashLogFd.load() >= 0) reopenCrashLog();
}

}  // namespace services
