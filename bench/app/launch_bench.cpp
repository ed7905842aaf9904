// Launch to title against launch to first frame, measured on the zorpa binary in one run: each round starts the
// binary headless with a fixed step and a fresh data folder, once for a single frame (the time to its exit) and
// once to the title (the time to its first "Game state: Menu" line), then the same with a saved profile in the
// folder. Prints every round, the medians, their ratio and the machine's load average.
//
//   build/release/bench/app/launch_bench [rounds [binary]]   (another binary: a build to compare with)
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const fs::path kData = fs::temp_directory_path() / "zorpa-launch-bench";
std::string binary = ZORPA_BINARY;

// Milliseconds from the spawn until a line containing `until` is printed, or, without one, until the exit.
double launch(const std::vector<std::string>& extra, const char* until) {
  std::vector<std::string> args = {binary, "--headless", "--fixed-dt", "0.016666", "--seed", "1",
                                   "--data-dir", kData.string(), "--bundle", ZORPA_BUNDLE_DIR};
  args.insert(args.end(), extra.begin(), extra.end());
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
    if (until && pending.find(until) != std::string::npos) {
      seen = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      ::kill(pid, SIGKILL);  // the title is what was waited for; the rest of the run is not measured
      break;
    }
  }
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  const double exited = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  if (until) return seen;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? exited : -1;
}

void freshData(bool withSave) {
  fs::remove_all(kData);
  fs::create_directories(kData / "Documents");
  if (withSave)
    fs::copy(ZORPA_SAVE_FIXTURE, kData / "Documents" / fs::path(ZORPA_SAVE_FIXTURE).filename(),
             fs::copy_options::recursive);
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string loadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five;
  in >> one >> five;
  return one + " (1 min), " + five + " (5 min)";
}

void measure(const char* label, bool withSave, int rounds) {
  std::vector<double> firstFrame, title;
  std::printf("%s\n  round  first frame ms  title ms\n", label);
  for (int round = 0; round < rounds; ++round) {
    freshData(withSave);
    firstFrame.push_back(launch({"--frames", "1"}, nullptr));
    freshData(withSave);
    title.push_back(launch({"--frames", "100000"}, "Game state: Menu"));
    std::printf("  %5d  %14.0f  %8.0f\n", round + 1, firstFrame.back(), title.back());
  }
  const double f = median(firstFrame), t = median(title);
  std::printf("  median: first frame %.0f ms, title %.0f ms, title / first frame %.2f (goal: title <= 400 ms, <= 2.00)\n",
              f, t, t / f);
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
  if (argc > 2) binary = argv[2];
  // An audio device that opens, as on a player's machine, so the sounds are decoded too (unless set otherwise).
  ::setenv("ALSOFT_DRIVERS", "null", 0);
  std::printf("load average before: %s; %ld cores\n", loadAverage().c_str(), ::sysconf(_SC_NPROCESSORS_ONLN));
  measure("fresh data folder", false, rounds);
  measure("existing save", true, rounds);
  std::printf("load average after: %s\n", loadAverage().c_str());
  fs::remove_all(kData);
  return 0;
}
