// The game's frame cost against the floor of the GL it draws with (gl_floor: one full-window textured quad,
// blended, on the same surface). Each round runs the floor and then the game as a player runs it (no fixed step),
// each in a process of its own, on a window when a display is there (DISPLAY) and headless; the game is played
// by the bench driver (played_game.h): the title, a run until the ninja falls, the score screen. It prints every
// round, the medians and their ratios (the goal: at most 2 in each), the longest frame from the fall to the
// score screen (the goal: no dropped frame, under two frames' 33.3 ms), and the machine's load average.
//
// CPU is the whole process's (every thread: the GL driver's rasterisers too) over the frames of a screen after
// it has settled, divided by their count.
//
//   build/release/bench/app/frame_bench [rounds]
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench_stats.h"
#include "played_game.h"
#include "shell/shell.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSettleFrames = 20;    // frames of a screen before it is measured
constexpr int kMeasuredFrames = 60;  // the title and score screen tap on after 90 frames: measure before that
constexpr int kMeasuredRunFrames = 150;

double cpuMilliseconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// CPU per frame over one screen's frames [kSettleFrames, kSettleFrames + count).
class ScreenMeter {
 public:
  explicit ScreenMeter(int count) : count_(count) {}
  void frame() {
    if (frames_ == kSettleFrames) start_ = cpuMilliseconds();
    if (frames_ == kSettleFrames + count_) perFrame_ = (cpuMilliseconds() - start_) / count_;
    ++frames_;
  }
  // Ended early (a run that ends before its count): what was measured, if anything.
  void end() {
    if (perFrame_ == 0 && frames_ > kSettleFrames + 1)
      perFrame_ = (cpuMilliseconds() - start_) / (frames_ - kSettleFrames);
  }
  bool done() const { return perFrame_ > 0; }
  double perFrame() const { return perFrame_; }

 private:
  int count_;
  int frames_ = 0;
  double start_ = 0, perFrame_ = 0;
};

struct GameFigures {
  double title = 0, run = 0, scoreScreen = 0, longestEntryFrame = 0;
};

GameFigures playGame(bool windowed) {
  const std::string figures = played_game::inChild([windowed] {
    ScreenMeter title(kMeasuredFrames), run(kMeasuredRunFrames), score(kMeasuredFrames);
    double longest = 0;
    Clock::time_point last = Clock::now();
    played_game::Screen previous = played_game::Screen::title;
    played_game::Events events;
    events.frame = [&](played_game::Screen screen) {
      const Clock::time_point now = Clock::now();
      using played_game::Screen;
      // The frames from the fall's end to a few frames into the score screen: the settling draws there.
      if ((previous == Screen::fall || screen == Screen::scoreScreen) && !score.done() && run.done())
        longest = std::max(longest, std::chrono::duration<double, std::milli>(now - last).count());
      last = now;
      if (screen == Screen::title && !title.done()) title.frame();
      if (screen == Screen::run) run.frame();
      if (screen == Screen::fall) run.end();
      if (screen == Screen::scoreScreen) score.frame();
      previous = screen;
      if (score.done()) shell::Shell::instance().requestQuit();
    };
    std::ostringstream out;
    if (!played_game::play("phone-tall", std::nullopt, events, windowed) || !score.done()) return std::string{};
    out << title.perFrame() << ' ' << run.perFrame() << ' ' << score.perFrame() << ' ' << longest;
    return out.str();
  });
  GameFigures game;
  std::istringstream in(figures);
  in >> game.title >> game.run >> game.scoreScreen >> game.longestEntryFrame;
  return game;
}

// The floor's CPU per frame, from its own report.
double floorPerFrame(bool windowed) {
  const std::string command = std::string(GL_FLOOR_BINARY) + (windowed ? "" : " --headless") + " --frames 200";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return 0;
  double perFrame = 0;
  char line[256];
  while (std::fgets(line, sizeof line, pipe)) std::sscanf(line, "cpu per frame %lf", &perFrame);
  pclose(pipe);
  return perFrame;
}

void measure(bool windowed, int rounds) {
  std::vector<double> floor, title, run, score, entry;
  std::printf("%s\n  round  floor ms  title ms  run ms  score screen ms  (CPU per frame)  longest entry frame ms\n",
              windowed ? "window" : "headless");
  for (int round = 0; round < rounds; ++round) {
    floor.push_back(floorPerFrame(windowed));
    const GameFigures game = playGame(windowed);
    title.push_back(game.title);
    run.push_back(game.run);
    score.push_back(game.scoreScreen);
    entry.push_back(game.longestEntryFrame);
    std::printf("  %5d  %8.2f  %8.2f  %6.2f  %15.2f  %38.1f\n", round + 1, floor.back(), title.back(), run.back(),
                score.back(), entry.back());
  }
  const double f = median(floor);
  std::printf(
      "  median: floor %.2f ms; title %.2f (%.2fx), run %.2f (%.2fx), score screen %.2f (%.2fx)"
      " (goal: <= 2.00x); longest entry frame %.1f ms (goal: < 33.3)\n",
      f, median(title), median(title) / f, median(run), median(run) / f, median(score), median(score) / f,
      median(entry));
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  std::printf("load average before: %s; %ld cores\n", loadAverage().c_str(), ::sysconf(_SC_NPROCESSORS_ONLN));
  if (std::getenv("DISPLAY")) measure(true, rounds);
  measure(false, rounds);
  std::printf("load average after: %s\n", loadAverage().c_str());
  return 0;
}
