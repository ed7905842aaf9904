// The game's test options that cannot be honoured, seen from outside: the real binary says which in one line and
// ends with status 1, soon and without filling the memory, whatever stands at the paths it is given.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "os/files.h"
#include "os/paths.h"
#include "support/child_process.h"

namespace {

namespace fs = std::filesystem;

// Runs the game headless; `timeout` ends it after a minute, so a game that waits fails instead of hanging the test.
// The peak memory that wait4 tells of `timeout` covers the game it waited for.
testing_support::ChildEnd runGame(const fs::path& folder, std::vector<std::string> options) {
  std::vector<std::string> arguments = {"60",       ZORPA_BINARY,    "--headless", "--data-dir", folder / "data",
                                        "--bundle", ZORPA_BUNDLE_DIR};
  arguments.insert(arguments.end(), options.begin(), options.end());
  return testing_support::runChild("/usr/bin/timeout", std::move(arguments), folder / "output.txt");
}

int exitStatus(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// The lines that tell of a failure: the refusals before the window opens and the errors logged while it runs.
std::vector<std::string> failureLines(const std::string& output) {
  std::vector<std::string> failures;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);)
    if (line.starts_with("zorpa: ") || line.starts_with("#Error")) failures.push_back(line);
  return failures;
}

}  // namespace

TEST(OptionFailures, EachIsOneLineAndStatusOneSoonWithLittleMemory) {
  const fs::path folder = os::Paths::dataDir() / "option_failures";
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path fifo = folder / "fifo", huge = folder / "huge.touches";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Sparse: two gigabytes that take no disk.
  ASSERT_TRUE(os::writeFileAtomically(huge, ""));
  fs::resize_file(huge, 2'000'000'000);

  const std::string shot = (folder / "shot.png").string();
  const struct {
    const char* what;
    std::vector<std::string> options;
    std::string line;
  } cases[] = {
      {"a screenshot of a frame the run does not draw",
       {"--frames", "3", "--screenshot-at", "3:" + shot},
       "zorpa: the screenshot \"" + shot +
           "\" (--screenshot-at 3) would never be taken: --frames 3 draws frames 0 to 2"},
      {"a screenshot onto a FIFO",
       {"--frames", "2", "--screenshot-at", "1:" + fifo.string()},
       "zorpa: the screenshot file \"" + fifo.string() + "\" (--screenshot-at 1) is not a regular file"},
      // The folder's mode lets root write, so the run starts; /proc takes no new file.
      {"a screenshot where no file can be made",
       {"--frames", "1", "--screenshot-at", "0:/proc/zorpa-screenshot.png"},
       "#Error: cannot write the screenshot /proc/zorpa-screenshot.png: "},
      {"a 2 GB touch script",
       {"--frames", "1", "--touch-script", huge.string()},
       "zorpa: the touch script \"" + huge.string() +
           "\" (--touch-script) is larger than the 4 MiB a touch script may hold"},
      {"a FIFO as touch script",
       {"--frames", "1", "--touch-script", fifo.string()},
       "zorpa: the touch script \"" + fifo.string() + "\" (--touch-script) is not a readable file: not a regular file"},
  };
  for (const auto& c : cases) {
    const testing_support::ChildEnd end = runGame(folder, c.options);
    EXPECT_EQ(exitStatus(end.status), 1) << c.what << " (124: still running after a minute, -1: a signal ended it)\n"
                                         << end.output;
    const std::vector<std::string> failures = failureLines(end.output);
    EXPECT_EQ(failures.size(), 1u) << c.what << "\n" << end.output;
    if (!failures.empty()) {
      EXPECT_TRUE(failures[0].starts_with(c.line)) << c.what << "\n" << failures[0];
    }
    // Reading the touch script whole took several times its size.
    EXPECT_LT(end.peakKilobytes, 1 << 20) << c.what << ": a gigabyte or more";
  }
  EXPECT_TRUE(fs::is_fifo(fifo));
}
