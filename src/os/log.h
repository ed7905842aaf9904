#pragma once
// The system log: one line per call, stderr by default. Tests capture lines to assert on them.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace os {

void log(std::string_view line);
void logf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// For a failure that may repeat (each frame, each write): the first line of each distinct text is logged, later
// identical lines are only counted, and at exit (or at logRepeatCounts) each count is logged once.
void logOnce(std::string_view line);
void logfOnce(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Logs "<line> (repeated N more times)" for each line logOnce held back, and starts counting afresh.
void logRepeatCounts();

// Runs work on this thread and returns the lines it logged, in order, instead of sending them out; the caller
// decides when they go (work spread over threads logs in a fixed order this way). Lines logged on other threads
// meanwhile go out as usual.
std::vector<std::string> collectLogLines(const std::function<void()>& work);

// Replaces the log's destination; returns the previous one. An empty sink restores stderr.
using LogSink = std::function<void(std::string_view)>;
LogSink setLogSink(LogSink sink);

}  // namespace os
