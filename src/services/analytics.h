#pragma once
// The analytics client: events and timed events with parameters, written as JSON lines to "analytics.jsonl"
// in the data folder. Nothing leaves the machine. Only a regular file is written: anything else in its place is
// named in one line and set aside, and a new log begins; so is a log that ends in NUL bytes (a file system that lost
// a crash's last writes reads them so) or that has no sound lines to keep when it is cut. Each line is written whole
// or not at all, and a log past its size keeps only its newest lines.
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <variant>

#include "os/service.h"

namespace services {

class Analytics : public os::Service<Analytics> {
 public:
  // A parameter is written as a JSON string or number, as given.
  using Parameter = std::variant<std::string, int64_t>;
  using Parameters = std::map<std::string, Parameter>;

  // Crash reporting: a fatal signal (SEGV, ABRT, BUS, FPE, ILL) writes one last "crash" line naming it, then
  // goes on to the handler that was there before (a sanitizer's report, or the default action and its core dump).
  // A later call opens the log again where it is now.
  void enableCrashReporting();
  void startSession(const std::string& apiKey);
  void logEvent(const std::string& name, const Parameters& parameters = {});
  void logTimedEvent(const std::string& name, const Parameters& parameters = {});
  // Ends a timed event with its duration; an event that was never started is logged without one.
  void endTimedEvent(const std::string& name, const Parameters& parameters = {});

  std::filesystem::path logFile() const;

 private:
  friend os::Service<Analytics>;
  Analytics() = default;
  void write(const std::string& kind, const std::string& name, const Parameters& parameters, double seconds = -1);
  // The following expect the mutex to be held.
  // The log open for appending, with its size; -1 (logged) when there is none to write.
  int openLog(uint64_t& size);
  // Moves the damaged log aside, naming it and `why` in one line, and opens a new one for appending, with its
  // size; -1 (logged) when it cannot.
  int beginNewLog(const std::string& why, uint64_t& size);
  // Points the crash line's descriptor at the log as it is now.
  void reopenCrashLog();
  // Replaces the log by its newest whole lines and the text; when that cannot be written (logged), the log is
  // left as it is, and when those are no sound lines, it is set aside and the text begins a new one.
  void trimAndAppend(int fd, uint64_t size, const std::string& text);
  std::mutex mutex_;
  std::unordered_map<std::string, double> timedEventStarts_;
  bool checkedLastLine_ = false;
  // The log whose leftover temporaries this process has removed.
  std::filesystem::path tidiedLog_;
  bool crashHandlersInstalled_ = false;
};

}  // namespace services
