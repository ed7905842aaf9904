/*
 * Swaps in a log sink that appends every logged line under the mutex for as long as the object
 * lives, and puts the saved sink back on destruction; readers copy or search the lines under the
 * same lock.
 */
#include "support/log_capture.h"

namespace testing_support {

LogCapture::LogCapture() {
  previous_ = os::setLogSink([this](std::string_view line) {
    std::lock_guard lock(mutex_);
    lines_.emplace_back(line);
  });
}

// The sink lambda captures this, so the previous sink must be restored before the object goes
// away.
LogCapture::~LogCapture() { os::setLogSink(std::move(previous_)); }

std::vector<std::string> LogCapture::lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

bool LogCapture::contains(const std::string& text) const {
  std::lock_guard lock(mutex_);
  for (const auto& line : lines_)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

void LogCapture::clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace testing_support
