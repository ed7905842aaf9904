#pragma once
// A stand-in for the desktop's opener while in scope: an "xdg-open" script, first on PATH, that appends each
// argument it gets as one line to a file, so a test sees exactly what was handed to the desktop.
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "os/paths.h"

namespace testing_support {

class FakeDesktopOpener {
 public:
  FakeDesktopOpener() : folder_(os::Paths::dataDir() / "fake-desktop"), record_(folder_ / "opened.txt") {
    std::filesystem::create_directories(folder_);
    std::filesystem::remove(record_);
    const std::filesystem::path script = folder_ / "xdg-open";
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << record_.string()
                          << "'; done\n";
    ::chmod(script.c_str(), 0755);
    const char* path = std::getenv("PATH");
    previousPath_ = path ? path : "";
    ::setenv("PATH", (folder_.string() + ":" + previousPath_).c_str(), 1);
  }
  ~FakeDesktopOpener() { ::setenv("PATH", previousPath_.c_str(), 1); }
  FakeDesktopOpener(const FakeDesktopOpener&) = delete;
  FakeDesktopOpener& operator=(const FakeDesktopOpener&) = delete;

  // The arguments handed over so far, waiting up to two seconds for the first `expected` to arrive (each opener
  // runs on its own, so hand-offs made one after the other arrive in their own time).
  std::vector<std::string> opened(size_t expected = 1) const {
    std::vector<std::string> lines;
    for (int i = 0; i < 200; ++i) {
      lines.clear();
      std::ifstream in(record_);
      for (std::string line; std::getline(in, line);) lines.push_back(line);
      if (lines.size() >= expected) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return lines;
  }

 private:
  std::filesystem::path folder_, record_;
  std::string previousPath_;
};

}  // namespace testing_support
