// Launch to title against the floor's first presented frame (gl_floor: the least a program on the same surface
// does before its first frame shows), measured in one run: each round starts the floor to its first frame, then
// the zorpa binary with a fresh data folder to the title (the time to its first "Game state: Menu" line) as a
// player starts it (on the clock, on a window when a display is there, else headless), and once more with a
// fixed step headless (a replay's launch, whose first frame waits for the loading); then the same with a saved
// profile in the folder. Prints every round, the medians, the ratios to the floor (the goal: the player's launch
// at most 2x) and the machine's load average. Given several binaries (builds to compare), each round launches each
// of them in turn after the floor, so they share the machine's load.
//
//   build/release/bench/app/launch_bench [rounds [binary...]]
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_stats.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const fs::path kData = fs::temp_directory_path() / "zorpa-launch-bench";

const bool windowed = std::getenv("DISPLAY") != nullptr;

// Milliseconds from the spawn until a line containing `until` is printed.
double launch(std::vector<std::string> args, const char* until) {
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  int out[2];
  if (::pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const Clock::time_point start = Clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (spawned != 0) {
    ::close(out[0]);
    return -1;
  }
  double seen = -1;
  std::string pending;
  char buffer[4096];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) {
    pending.append(buffer, n);
    if (pending.find(until) != std::string::npos) {
      seen = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      ::kill(pid, SIGKILL);  // what was waited for has come; the rest of the run is not measured
      break;
    }
  }
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return seen;
}

double floorFirstFrame() {
  std::vector<std::string> args = {GL_FLOOR_BINARY, "--frames", "100000"};
  if (!windowed) args.push_back("--headless");
  return launch(args, "first frame presented");
}

double gameTitle(const std::string& binary, bool fixedStep) {
  std::vector<std::string> args = {binary, "--seed", "1", "--data-dir", kData.string(), "--bundle", ZORPA_BUNDLE_DIR};
  if (fixedStep) args.insert(args.end(), {"--fixed-dt", "0.016666"});
  if (fixedStep || !windowed) args.push_back("--headless");
  return launch(args, "Game state: Menu");
}

void freshData(bool withSave) {
  fs::remove_all(kData);
  fs::create_directories(kData / "Documents");
  if (withSave)
    fs::copy(ZORPA_SAVE_FIXTURE, kData / "Documents" / fs::path(ZORPA_SAVE_FIXTURE).filename(),
             fs::copy_options::recursive);
}

struct Launches {
  std::vector<double> title, replayTitle;
};

void measure(const char* label, bool withSave, int rounds, const std::vector<std::string>& binaries) {
  std::vector<double> floor;
  std::vector<Launches> launches(binaries.size());
  std::printf("%s\n  round  floor's first frame ms  binary  title ms  title with a fixed step ms\n", label);
  for (int round = 0; round < rounds; ++round) {
    floor.push_back(floorFirstFrame());
    std::printf("  %5d  %22.0f", round + 1, floor.back());
    for (size_t b = 0; b < binaries.size(); ++b) {
      freshData(withSave);
      launches[b].title.push_back(gameTitle(binaries[b], false));
      freshData(withSave);
      launches[b].replayTitle.push_back(gameTitle(binaries[b], true));
      std::printf("%s%6zu  %8.0f  %26.0f\n", b == 0 ? "  " : "                                 ", b + 1,
                  launches[b].title.back(), launches[b].replayTitle.back());
    }
  }
  const double f = median(floor);
  for (size_t b = 0; b < binaries.size(); ++b) {
    const double t = median(launches[b].title), r = median(launches[b].replayTitle);
    std::printf(
        "  median of %s:\n    floor %.0f ms, title %.0f ms (%.2fx, goal <= 2.00x), with a fixed step %.0f ms (%.2fx)\n",
        binaries[b].c_str(), f, t, t / f, r, r / f);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
  std::vector<std::string> binaries(argv + std::min(argc, 2), argv + argc);
  if (binaries.empty()) binaries.push_back(ZORPA_BINARY);
  // An audio device that opens, as on a player's machine, so the sounds are decoded too (unless set otherwise).
  ::setenv("ALSOFT_DRIVERS", "null", 0);
  std::printf("load average before: %s; %ld cores; %s\n", loadAverage().c_str(), ::sysconf(_SC_NPROCESSORS_ONLN),
              windowed ? "on a window" : "headless");
  measure("fresh data folder", false, rounds, binaries);
  measure("existing save", true, rounds, binaries);
  std::printf("load average after: %s\n", loadAverage().c_str());
  fs::remove_all(kData);
  return 0;
}
