// The game's memory as the binary runs it headless (see played_game.h), each case in a process of its own:
//   - BM_TitleMemory: per device profile, launched on the clock (the first frames drawn while the loading thread
//     works, as a player sees them), the resident memory after the first frame, the peak up to the title, and
//     the payload (the device's textures and the decoded sounds and music). The goal: the peak at most the
//     first frame's memory plus 1.5 times the payload; "limit" is that sum.
//   - BM_LongPlay: 30 runs in one process on the tall phone with a fixed frame step (title, run, loss, score screen,
//   popups closed with
//     their OK, again), the resident memory after each run printed as a series. The goals: after run 30 within
//     2 MB of run 10, and the peak during the runs (sampled every frame) at most 1.2 times the peak at the title.
// Figures in megabytes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <vector>

#include "played_game.h"

namespace {

const char* const kDevices[] = {"phone", "phone-retina", "phone-tall", "tablet", "tablet-retina"};
constexpr int kRuns = 30;

void BM_TitleMemory(benchmark::State& state) {
  const char* device = kDevices[state.range(0)];
  for (auto _ : state) {
    const std::string figures = played_game::inChild([device] {
      double firstFrame = 0;
      std::ostringstream out;
      played_game::Events events;
      events.firstFrameDrawn = [&] { firstFrame = played_game::memoryNow().rss; };
      events.title = [&](const played_game::Payload& payload) {
        out << firstFrame << ' ' << played_game::memoryNow().peak << ' ' << payload.textures << ' ' << payload.sounds;
        return false;
      };
      return played_game::play(device, std::nullopt, events) ? out.str() : std::string{};
    });
    double firstFrame = 0, peak = 0, textures = 0, sounds = 0;
    std::istringstream in(figures);
    if (!(in >> firstFrame >> peak >> textures >> sounds))
      return state.SkipWithError("the game did not reach the title");
    const double limit = firstFrame + 1.5 * (textures + sounds);
    state.counters["first_frame_MB"] = firstFrame;
    state.counters["title_peak_MB"] = peak;
    state.counters["textures_MB"] = textures;
    state.counters["sounds_MB"] = sounds;
    state.counters["limit_MB"] = limit;
    std::printf(
        "%-14s first frame %6.1f MB, peak at the title %6.1f MB, payload %5.1f MB (textures %5.1f, sounds %4.1f),"
        " limit %6.1f MB: %s\n",
        device, firstFrame, peak, textures + sounds, textures, sounds, limit, peak <= limit ? "met" : "NOT met");
  }
}

void BM_LongPlay(benchmark::State& state) {
  for (auto _ : state) {
    const std::string figures = played_game::inChild([] {
      double titlePeak = 0, runPeak = 0;
      std::ostringstream series;
      played_game::Events events;
      events.title = [&](const played_game::Payload&) {
        titlePeak = played_game::memoryNow().peak;
        return true;
      };
      events.frame = [&](played_game::Screen) { runPeak = std::max(runPeak, played_game::memoryNow().rss); };
      events.runEnded = [&](int run) {
        series << ' ' << played_game::memoryNow().rss;
        return run < kRuns;
      };
      if (!played_game::play("phone-tall", 1.0 / 60, events)) return std::string{};
      return std::to_string(titlePeak) + ' ' + std::to_string(runPeak) + series.str();
    });
    std::istringstream in(figures);
    double titlePeak = 0, runPeak = 0;
    std::vector<double> afterRun;
    in >> titlePeak >> runPeak;
    for (double rss; in >> rss;) afterRun.push_back(rss);
    if (afterRun.size() < kRuns) return state.SkipWithError("the game did not play 30 runs");
    std::printf("resident after each run (MB):");
    for (size_t i = 0; i < afterRun.size(); ++i) std::printf("%s%.1f", i % 10 == 0 ? "\n  " : " ", afterRun[i]);
    const double growth = afterRun[kRuns - 1] - afterRun[9];
    std::printf(
        "\nrun 30 - run 10: %+.1f MB (goal within 2 MB); peak during runs %.1f MB, at the title %.1f MB: "
        "%.2fx (goal at most 1.2x)\n",
        growth, runPeak, titlePeak, runPeak / titlePeak);
    state.counters["run10_MB"] = afterRun[9];
    state.counters["run30_MB"] = afterRun[kRuns - 1];
    state.counters["run_peak_MB"] = runPeak;
    state.counters["title_peak_MB"] = titlePeak;
  }
}

BENCHMARK(BM_TitleMemory)->DenseRange(0, 4)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongPlay)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
