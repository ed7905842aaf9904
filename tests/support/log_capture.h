#pragma once
// Captures the system log while in scope, so a test can assert on the exact lines logged.
#include <mutex>
#include <string>
#include <vector>

#include "os/log.h"

namespace testing_support {

class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> lines() const;
  // True when some captured line contains the text.
  bool contains(const std::string& text) const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
  os::LogSink previous_;
};

}  // namespace testing_support
