#pragma once
// The analytics client: events and timed events with parameters, written as JSON lines to "analytics.jsonl"
// in the data folder. Nothing leaves the machine.
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>

#include "os/service.h"

namespace services {

class Analytics : public os::Service<Analytics> {
 public:
  using Parameters = std::map<std::string, std::string>;

  // Crash reporting: a fatal signal (SEGV, ABRT, BUS, FPE, ILL) writes one last "crash" line naming it, then
  // goes on to the handler that was there before (a sanitizer's report, or the default action and its core dump).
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
  std::mutex mutex_;
  std::unordered_map<std::string, double> timedEventStarts_;
  bool checkedLastLine_ = false;
};

}  // namespace services
