#pragma once
// Runs a program of the test suite, or a shell command, as a child process and waits for it, keeping what it
// printed.
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

struct ChildEnd {
  bool started = false;
  int status = -1;         // as waitpid reports it
  std::string output;      // what it printed (see each function)
  long peakKilobytes = 0;  // runChild only: the largest resident size of the child or of any child it waited for
};

// Runs `program` with `arguments`; its standard output and error go together through `outputFile`, which is
// left behind for a look.
ChildEnd runChild(const std::string& program, std::vector<std::string> arguments,
                  const std::filesystem::path& outputFile);
// Runs the command through the shell (redirections and variables as written); the output is what it prints on
// its standard output.
ChildEnd runCommand(const std::string& command);

}  // namespace testing_support
