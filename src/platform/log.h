#pragma once
// The system log: one line per call, stderr by default. Tests capture lines to assert on them.
#include <functional>
#include <string>
#include <string_view>

namespace platform {

void log(std::string_view line);
void logf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Replaces the log's destination; returns the previous one. An empty sink restores stderr.
using LogSink = std::function<void(std::string_view)>;
LogSink setLogSink(LogSink sink);

}  // namespace platform
