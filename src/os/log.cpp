#include "os/log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "os/format.h"

namespace os {
namespace {

std::mutex& sinkMutex() {
  static std::mutex m;
  return m;
}

// Where this thread's lines go instead of the sink, while collectLogLines runs.
thread_local std::vector<std::string>* collectedLines = nullptr;

LogSink& currentSink() {
  static LogSink sink;
  return sink;
}

// The lines logOnce has seen, with how often each came again since.
struct Repeats {
  std::mutex mutex;
  std::map<std::string, long, std::less<>> counts;
};

Repeats& repeats() {
  static Repeats* const seen = [] {
    // The log's own state is made first, so it is still there when the counts are logged at exit.
    sinkMutex();
    currentSink();
    auto* created = new Repeats;
    std::atexit(logRepeatCounts);
    return created;
  }();
  return *seen;
}

}  // namespace

void log(std::string_view line) {
  if (collectedLines) {
    collectedLines->emplace_back(line);
    return;
  }
  std::lock_guard lock(sinkMutex());
  if (currentSink()) {
    currentSink()(line);
    return;
  }
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void logf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string line = formatArguments(format, args);
  va_end(args);
  log(line);
}

void logOnce(std::string_view line) {
  Repeats& seen = repeats();
  {
    std::lock_guard lock(seen.mutex);
    const auto found = seen.counts.find(line);
    if (found != seen.counts.end()) {
      ++found->second;
      return;
    }
    seen.counts.emplace(line, 0);
  }
  log(line);
}

void logfOnce(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string line = formatArguments(format, args);
  va_end(args);
  logOnce(line);
}

void logRepeatCounts() {
  std::map<std::string, long, std::less<>> counts;
  {
    Repeats& seen = repeats();
    std::lock_guard lock(seen.mutex);
    counts.swap(seen.counts);
  }
  for (const auto& [line, count] : counts) {
    if (count > 0) logf("%s (repeated %ld more times)", line.c_str(), count);
  }
}

std::vector<std::string> collectLogLines(const std::function<void()>& work) {
  std::vector<std::string> lines;
  // Restores the outer collection even when work throws, so no thread keeps pointing at a vector gone.
  struct Restore {
    std::vector<std::string>* outer;
    ~Restore() { collectedLines = outer; }
  } restore{std::exchange(collectedLines, &lines)};
  work();
  return lines;
}

LogSink setLogSink(LogSink sink) {
  std::lock_guard lock(sinkMutex());
  LogSink previous = std::move(currentSink());
  currentSink() = std::move(sink);
  return previous;
}

}  // namespace os
