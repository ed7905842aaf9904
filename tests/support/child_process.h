#pragma once
// Runs a program of the test suite as a child process and waits for it, keeping what it printed.
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

struct ChildEnd {
  bool started = false;
  int status = 0;      // as waitpid reports it
  std::string output;  // stdout and stderr together
};

// Runs `program` with `arguments`; its output goes through `outputFile`, which is left behind for a look.
ChildEnd runChild(const std::string& program, std::vector<std::string> arguments,
                  const std::filesystem::path& outputFile);

}  // namespace testing_support
