// The zorpa binary played headless with a fixed step, a seed and a touch script: from start-up through the
// title screen, the how-to-play screen, a run with deflections, its loss in the pond and back to the menu. The
// game writes a "Game state: <state> (score <n>, frame <f>)" line whenever a frame ends in another state than
// the frame before; the test follows those lines and keeps screenshots of the title, the run and the pond.
//
// Loading runs on its own thread, so the frame at which the title screen appears varies from run to run; the
// touch script leaves room for that, and its taps deflect whatever the traps' random draws are.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "platform/paths.h"

namespace {

struct StateLine {
  std::string state;
  int score;
  int frame;
};

const std::filesystem::path kShots = ZORPA_RUN_SCREENSHOTS;
// The pond is shot from several frames; the one just before the menu comes back is kept.
constexpr int kFirstPondShot = 2780, kPondShotStep = 4, kPondShots = 80;

std::filesystem::path pondShot(int frame) { return kShots / ("pond-" + std::to_string(frame) + ".png"); }

bool isPng(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  char signature[8] = {};
  in.read(signature, 8);
  return in && std::string(signature + 1, 3) == "PNG" && std::filesystem::file_size(file) > 10000;
}

}  // namespace

TEST(HeadlessRun, PlaysFromStartUpThroughARunIntoThePondAndBackToTheMenu) {
  std::filesystem::remove_all(kShots);
  std::filesystem::create_directories(kShots);
  // In the sanitizer build the child's leak check would report allocations that system libraries make and
  // never free (seen without symbols); leaks of the game's own code are checked by the in-process tests.
  std::string command = std::string("ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" '") + ZORPA_BINARY + "'" +
                        " --headless --fixed-dt 0.016666 --seed 1 --frames 3200" +
                        " --data-dir '" + (platform::Paths::dataDir() / "headless_run").string() + "' --bundle '" +
                        ZORPA_BUNDLE_DIR + "' --touch-script '" + ZORPA_TEST_FIXTURES + "/headless_run.touches'" +
                        " --screenshot-at 1790:'" + (kShots / "title.png").string() + "'" +
                        " --screenshot-at 2400:'" + (kShots / "run.png").string() + "'";
  for (int shot = 0; shot < kPondShots; ++shot) {
    const int frame = kFirstPondShot + shot * kPondShotStep;
    command += " --screenshot-at " + std::to_string(frame) + ":'" + pondShot(frame).string() + "'";
  }
  FILE* output = ::popen((command + " 2>&1").c_str(), "r");
  ASSERT_NE(output, nullptr);
  std::vector<StateLine> states;
  const std::regex stateLine(R"(Game state: (\w+) \(score (-?\d+), frame (\d+)\))");
  char buffer[4096];
  std::string log;
  while (std::fgets(buffer, sizeof buffer, output)) {
    log += buffer;
    std::cmatch match;
    if (std::regex_search(buffer, match, stateLine))
      states.push_back({match[1], std::stoi(match[2]), std::stoi(match[3])});
  }
  EXPECT_EQ(::pclose(output), 0) << log;

  std::vector<std::string> sequence;
  for (const auto& line : states) sequence.push_back(line.state);
  ASSERT_EQ(sequence, (std::vector<std::string>{"Menu", "Tutorial", "Playing", "Lost", "Menu"})) << log;
  EXPECT_EQ(states[0].score, -1) << "the title screen before the first run";
  EXPECT_LT(states[0].frame, 1790) << "loading took longer than the touch script allows";
  EXPECT_EQ(states[2].score, 0);
  EXPECT_GE(states[3].score, 2) << "a few deflections before the loss";
  EXPECT_EQ(states[4].score, states[3].score);
  EXPECT_GT(states[4].frame, states[3].frame);

  // Keep one pond frame: the last shot before the menu comes back, as the ninja drops into the water.
  const int menu = states[4].frame;
  std::filesystem::path pond;
  for (int shot = 0; shot < kPondShots; ++shot) {
    const int frame = kFirstPondShot + shot * kPondShotStep;
    if (frame < menu && frame + kPondShotStep >= menu) pond = pondShot(frame);
    else std::filesystem::remove(pondShot(frame));
  }
  ASSERT_FALSE(pond.empty()) << "the menu came back at frame " << menu;
  std::filesystem::rename(pond, kShots / "pond.png");
  for (const char* shot : {"title.png", "run.png", "pond.png"}) EXPECT_TRUE(isPng(kShots / shot)) << shot;
}

TEST(HeadlessRun, StoppingWhileStillLoadingEndsTheProcessCleanly) {
  // The loading operation waits for the main thread at its end; quitting before then must not leave the
  // process waiting for it forever (a hang fails this test by its time limit).
  const std::string command = std::string("ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" '") + ZORPA_BINARY + "'" +
                              " --headless --fixed-dt 0.016666 --frames 3 --data-dir '" +
                              (platform::Paths::dataDir() / "early_stop").string() + "' --bundle '" +
                              ZORPA_BUNDLE_DIR + "' > /dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0);
}
