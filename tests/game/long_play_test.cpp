// Long play in one process: the zorpa binary plays thirty runs headless (title, run, pond, title again), a tap
// every second whatever the screen shows, and must end cleanly. In the sanitizer build the leak checker runs at
// exit, so thirty runs of loading, playing and dropping scenes must leave nothing of ours behind.
// Labelled "long": not part of the default ./test run (ctest -L long).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "os/paths.h"
#include "support/child_process.h"

namespace {

constexpr int kRuns = 30;
// A run with a tap every second lasts about 300 frames, title and pond included; this leaves room for long ones.
constexpr int kFrames = 14000, kTapEvery = 60;

}  // namespace

TEST(LongPlay, ThirtyRunsInOneProcessEndCleanlyWithNothingLeaked) {
  const std::filesystem::path dir = os::Paths::dataDir() / "long_play";
  std::filesystem::create_directories(dir);
  {
    // On the title a tap starts a run (the first opens how-to-play, closed by a later tap); in a run it jumps.
    // The taps land on the "Tap to play" line, below every button of the score screen.
    std::ofstream script(dir / "taps.touches");
    for (int frame = kTapEvery; frame < kFrames; frame += kTapEvery)
      script << frame << " began 160 455\n" << frame + 2 << " ended 160 455\n";
  }
  // The small phone: a quarter of the tall phone's pixels to draw, the same game.
  const std::string command = std::string("'") + ZORPA_BINARY + "' --headless --device phone --fixed-dt 0.016666" +
                              " --seed 7 --frames " + std::to_string(kFrames) + " --data-dir '" +
                              (dir / "data").string() + "' --bundle '" + ZORPA_BUNDLE_DIR + "' --touch-script '" +
                              (dir / "taps.touches").string() + "' 2>&1";
  const testing_support::ChildEnd played = testing_support::runCommand(command);
  ASSERT_TRUE(played.started);
  const std::string& log = played.output;
  int runsLost = 0;
  for (size_t at = log.find("Game state: Lost"); at != std::string::npos; at = log.find("Game state: Lost", at + 1))
    ++runsLost;
  const std::string end = log.substr(log.size() > 8000 ? log.size() - 8000 : 0);  // where a leak report would be
  EXPECT_EQ(played.status, 0) << end;
  EXPECT_GE(runsLost, kRuns) << end;
  EXPECT_EQ(log.find("LeakSanitizer"), std::string::npos) << end;
}
