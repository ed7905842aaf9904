#pragma once
// A full disk, as the process sees it, even for root: while in scope no file grows past the given size (the
// process's file size limit). A write that would pass it is cut short at it, and one that starts there fails, as
// on a disk that fills up; the limit's signal is ignored, so the write only returns its error.
#include <sys/resource.h>

#include <csignal>
#include <cstdint>

namespace testing_support {

class FullDisk {
 public:
  explicit FullDisk(uint64_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limited{static_cast<rlim_t>(bytes), previous_.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FullDisk() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

 private:
  rlimit previous_{};
  void (*previousHandler_)(int) = nullptr;
};

}  // namespace testing_support
