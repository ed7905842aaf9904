/*
 * Sends each log line to a replaceable sink, or to stderr when none is set. One mutex covers both,
 * so lines from different threads do not mix and the sink is never swapped mid-call. logf formats
 * printf-style into a buffer sized by a first measuring pass.
 */
#include "platform/log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace platform {
namespace {

std::mutex& sinkMutex() {
  static std::mutex m;
  return m;
}

LogSink& currentSink() {
  static LogSink sink;
  return sink;
}

}  // namespace

void log(std::string_view line) {
  std::lock_guard lock(sinkMutex());
  if (currentSink()) {
    // The sink runs with the lock held, so a sink must not call log itself.
    currentSink()(line);
    return;
  }
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void logf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  // The length is measured on a copy because args cannot be read twice. A negative length, from a
  // bad format, ends in an empty line.
  int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::vector<char> buffer(length > 0 ? static_cast<size_t>(length) + 1 : 1);
  std::vsnprintf(buffer.data(), buffer.size(), format, args);
  va_end(args);
  log(std::string_view(buffer.data(), length > 0 ? static_cast<size_t>(length) : 0));
}

LogSink setLogSink(LogSink sink) {
  std::lock_guard lock(sinkMutex());
  LogSink previous = std::move(currentSink());
  currentSink() = std::move(sink);
  return previous;
}

}  // namespace platform
