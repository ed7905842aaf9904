// The game's test options that cannot be honoured, seen from outside: the real binary says which in one line and
// ends with status 1, soon and without filling the memory, whatever stands at the paths it is given.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "os/files.h"
#include "os/paths.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct GameEnd {
  int status = -1;         // as wait4 reports it
  std::string output;      // standard output and error together
  long peakKilobytes = 0;  // the game's largest resident size
};

// Runs the game headless, as runChild would, and also tells its peak memory, which only wait4 reports. `timeout`
// ends it after a minute, so a game that waits fails instead of hanging the test.
GameEnd runGame(const fs::path& folder, std::vector<std::string> options) {
  std::vector<std::string> arguments = {"timeout",       "60",       ZORPA_BINARY,    "--headless", "--data-dir",
                                        folder / "data", "--bundle", ZORPA_BUNDLE_DIR};
  arguments.insert(arguments.end(), options.begin(), options.end());
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const fs::path outputFile = folder / "output.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  GameEnd end;
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return end;
  // What wait4 tells of `timeout` covers the game it waited for.
  struct rusage usage {};
  if (::wait4(pid, &end.status, 0, &usage) != pid) return end;
  end.peakKilobytes = usage.ru_maxrss;
  end.output = os::readFile(outputFile).value_or("");
  return end;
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
    const GameEnd end = runGame(folder, c.options);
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
