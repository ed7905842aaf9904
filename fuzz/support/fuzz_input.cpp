/*
 * Gives every fuzz target a log sink that drops all lines, set once per process, and writes each
 * input as a named file in a temporary folder of this process's own.
 */
#include "fuzz_input.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "os/log.h"

namespace fuzz {

void silenceLog() {
  static const bool silenced = (os::setLogSink([](std::string_view) {}), true);
  (void)silenced;
}

std::filesystem::path writeInputFile(std::string_view bytes, const std::string& name) {
  static const std::filesystem::path folder = [] {
    auto dir = std::filesystem::temp_directory_path() / ("zorpa-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::atexit([] { std::filesystem::remove_all(folder); });
    return dir;
  }();
  // Emptying the folder before each write means a reader never finds a file left behind by an
  // earlier input.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(entry.path());
  const auto path = folder / name;
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

}  // namespace fuzz
