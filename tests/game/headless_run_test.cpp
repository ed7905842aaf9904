// The zorpa binary played headless with a fixed step, a seed and a touch script: from start-up through the
// title screen, the how-to-play screen, a run with deflections, its loss in the pond and back to the menu. The
// game writes a "Game state: <state> (score <n>, frame <f>)" line whenever a frame ends in another state than
// the frame before; the tests follow those lines and keep screenshots of the title, the run, the pond and the
// score screen.
//
// Such a run is a replay: the frames wait for the loading thread and the other background work, so the same
// seed and script give the same frames whatever the machine's speed or load.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/image.h"
#include "os/files.h"
#include "os/paths.h"
#include "support/child_process.h"

namespace {

struct StateLine {
  std::string state;
  int score;
  int frame;
};

struct Replay {
  std::vector<StateLine> states;
  std::vector<std::string> stateLines;
  std::string log;
  int status = -1;
};

const std::filesystem::path kShots = ZORPA_RUN_SCREENSHOTS;
const std::filesystem::path kFirstScoreScreen =
    std::filesystem::path(ZORPA_TEST_FIXTURES) / "first_score_screen_phone_tall.png";

// Runs the binary headless at 60 frames a second with the touch script of the fixtures, a fresh data folder
// (a copy of the fixtures' `savedData` folder when one is named) and the given further options.
Replay play(const std::string& touches, const std::string& dataFolder, const std::string& options,
            const std::string& savedData = "") {
  const std::filesystem::path data = os::Paths::dataDir() / dataFolder;
  std::filesystem::remove_all(data);
  if (!savedData.empty())
    std::filesystem::copy(std::filesystem::path(ZORPA_TEST_FIXTURES) / savedData, data,
                          std::filesystem::copy_options::recursive);
  // In the sanitizer build the child's leak check runs as it ends too.
  const std::string command = std::string("'") + ZORPA_BINARY +
                              "' --headless --fixed-dt 0.016666 --seed 1 --data-dir '" + data.string() +
                              "' --bundle '" + ZORPA_BUNDLE_DIR + "' --touch-script '" + ZORPA_TEST_FIXTURES + "/" +
                              touches + "' " + options + " 2>&1";
  const testing_support::ChildEnd end = testing_support::runCommand(command);
  Replay replay;
  replay.log = end.output;
  replay.status = end.status;
  const std::regex stateLine(R"(Game state: (\w+) \(score (-?\d+), frame (\d+)\))");
  std::istringstream lines(end.output);
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    if (std::regex_search(line, match, stateLine)) {
      replay.states.push_back({match[1], std::stoi(match[2]), std::stoi(match[3])});
      replay.stateLines.push_back(match[0]);
    }
  }
  return replay;
}

std::string screenshotOptions(const std::filesystem::path& folder, const std::vector<int>& frames) {
  std::string options;
  for (int frame : frames)
    options +=
        " --screenshot-at " + std::to_string(frame) + ":'" + (folder / (std::to_string(frame) + ".png")).string() + "'";
  return options;
}

std::string bytesOf(const std::filesystem::path& file) { return os::readFile(file).value_or(""); }

bool isPng(const std::filesystem::path& file) {
  const std::string bytes = bytesOf(file);
  return bytes.size() > 10000 && bytes.compare(1, 3, "PNG") == 0;
}

// Keeps every core busy until destroyed; it stops by itself after three minutes at most.
class BusyCores {
 public:
  BusyCores() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    for (unsigned i = 0; i < std::max(2u, std::thread::hardware_concurrency()); ++i)
      threads_.emplace_back([this, deadline] {
        volatile unsigned long spin = 0;
        while (!stop_ && std::chrono::steady_clock::now() < deadline)
          for (int k = 0; k < 100000; ++k) spin = spin + k;
      });
  }
  ~BusyCores() {
    stop_ = true;
    for (auto& thread : threads_) thread.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::vector<std::thread> threads_;
};

}  // namespace

TEST(HeadlessRun, PlaysFromStartUpThroughARunIntoThePondAndBackToTheMenu) {
  // Only this test's own shots go: the other tests keep theirs in folders beside them, and may be writing now.
  std::filesystem::create_directories(kShots);
  for (const auto& entry : std::filesystem::directory_iterator(kShots))
    if (entry.is_regular_file()) std::filesystem::remove(entry.path());
  // The pond is shot from several frames; the one just before the menu comes back is kept.
  constexpr int kFirstPondShot = 1000, kPondShotStep = 4, kPondShots = 80;
  std::vector<int> pondFrames;
  for (int shot = 0; shot < kPondShots; ++shot) pondFrames.push_back(kFirstPondShot + shot * kPondShotStep);
  const Replay run = play("headless_run.touches", "headless_run",
                          "--frames 1450 --screenshot-at 10:'" + (kShots / "title.png").string() +
                              "' --screenshot-at 620:'" + (kShots / "run.png").string() + "' --screenshot-at 1400:'" +
                              (kShots / "score.png").string() + "'" + screenshotOptions(kShots, pondFrames));
  EXPECT_EQ(run.status, 0) << run.log;

  std::vector<std::string> sequence;
  for (const auto& line : run.states) sequence.push_back(line.state);
  ASSERT_EQ(sequence, (std::vector<std::string>{"Menu", "Tutorial", "Playing", "Lost", "Menu"})) << run.log;
  const auto& states = run.states;
  EXPECT_EQ(states[0].score, -1) << "the title screen before the first run";
  EXPECT_EQ(states[2].score, 0);
  EXPECT_GE(states[3].score, 2) << "a few deflections before the loss";
  EXPECT_EQ(states[4].score, states[3].score);
  EXPECT_GT(states[4].frame, states[3].frame);

  // Keep one pond frame: the last shot before the menu comes back, as the ninja drops into the water.
  const int menu = states[4].frame;
  std::filesystem::path pond;
  for (int frame : pondFrames) {
    const auto shot = kShots / (std::to_string(frame) + ".png");
    if (frame < menu && frame + kPondShotStep >= menu) pond = shot;
    else std::filesystem::remove(shot);
  }
  ASSERT_FALSE(pond.empty()) << "the menu came back at frame " << menu;
  std::filesystem::rename(pond, kShots / "pond.png");
  for (const char* shot : {"title.png", "run.png", "pond.png", "score.png"}) EXPECT_TRUE(isPng(kShots / shot)) << shot;

  // The session's first score screen, whose labels were made while the ninja fell, against the same frame drawn
  // when the screen made every label in the frame it opened: their images took the same places on the image
  // atlas, so even the squeezed tip, which samples its page between texels, looks the same. When the game is
  // meant to look different, score.png becomes the new reference.
  ASSERT_LT(menu, 1400) << "the score screen is up in the frame shot";
  const auto score = engine::decodePNG(bytesOf(kShots / "score.png"), "score screen");
  const auto reference = engine::decodePNG(bytesOf(kFirstScoreScreen), "reference");
  ASSERT_TRUE(score && reference) << kFirstScoreScreen;
  ASSERT_EQ(score->width, reference->width);
  ASSERT_EQ(score->height, reference->height);
  size_t differing = 0;
  for (size_t i = 0; i < score->pixels.size(); ++i) differing += score->pixels[i] != reference->pixels[i];
  EXPECT_EQ(differing, 0u) << "colour channels that differ from the reference";
}

TEST(HeadlessRun, AReplayGivesTheSameFramesOnABusyMachine) {
  // From the first frames (loading, the title coming in) through the how-to-play screen into the run, on the
  // small phone (a quarter of the tall phone's pixels) to keep the two runs short.
  const std::vector<int> frames = {0, 1, 2, 3, 5, 10, 40, 120, 330, 400};
  // The busy run also saves every early frame: that slows its main thread against the loading thread too.
  std::vector<int> moreFrames = frames;
  for (int frame = 0; frame < 30; ++frame) moreFrames.push_back(frame);
  const std::filesystem::path idleShots = kShots / "replay-idle", busyShots = kShots / "replay-busy";
  std::filesystem::remove_all(idleShots);
  std::filesystem::remove_all(busyShots);
  const Replay idle =
      play("headless_run.touches", "replay_idle", "--device phone --frames 420" + screenshotOptions(idleShots, frames));
  Replay busy;
  {
    BusyCores load;
    busy = play("headless_run.touches", "replay_busy",
                "--device phone --frames 420" + screenshotOptions(busyShots, moreFrames));
  }
  ASSERT_EQ(idle.status, 0) << idle.log;
  ASSERT_EQ(busy.status, 0) << busy.log;
  ASSERT_GE(idle.stateLines.size(), 3u) << "the run reached the title, the how-to-play screen and the run\n"
                                        << idle.log;
  EXPECT_EQ(idle.stateLines, busy.stateLines) << "idle:\n" << idle.log << "\nbusy:\n" << busy.log;
  for (int frame : frames) {
    const std::string name = std::to_string(frame) + ".png";
    ASSERT_TRUE(isPng(idleShots / name)) << name;
    EXPECT_TRUE(bytesOf(idleShots / name) == bytesOf(busyShots / name)) << "frame " << frame << " differs";
  }
}

TEST(HeadlessRun, AReturningPlayersTitleOffersHowToPlay) {
  // The save is read after the title is up (loading is quicker than the document store); the title must still
  // come to show the how-to-play button, found as the only difference from a new player's title.
  const std::filesystem::path newShots = kShots / "title-new-player", returningShots = kShots / "title-returning";
  std::filesystem::remove_all(newShots);
  std::filesystem::remove_all(returningShots);
  const Replay newPlayer =
      play("returning_player.touches", "title_new_player", "--frames 12" + screenshotOptions(newShots, {10}));
  const Replay returning = play("returning_player.touches", "title_returning_player",
                                "--frames 40" + screenshotOptions(returningShots, {10}), "returning_player");
  ASSERT_EQ(newPlayer.status, 0) << newPlayer.log;
  ASSERT_EQ(returning.status, 0) << returning.log;

  const auto newTitle = engine::decodePNG(bytesOf(newShots / "10.png"), "new player's title");
  const auto returningTitle = engine::decodePNG(bytesOf(returningShots / "10.png"), "returning player's title");
  ASSERT_TRUE(newTitle && returningTitle);
  ASSERT_EQ(newTitle->width, returningTitle->width);
  ASSERT_EQ(newTitle->height, returningTitle->height);
  // The button's place on the tall phone (320 x 568 points): 84 x 15 points, centred, 5 points above the bottom.
  const float scale = static_cast<float>(newTitle->width) / 320;
  const int left = static_cast<int>(118 * scale), right = static_cast<int>(202 * scale);
  const int top = newTitle->height - static_cast<int>(20 * scale);
  const int bottom = newTitle->height - static_cast<int>(5 * scale);
  int inside = 0, outside = 0;
  for (int y = 0; y < newTitle->height; ++y) {
    for (int x = 0; x < newTitle->width; ++x) {
      const size_t at = (static_cast<size_t>(y) * newTitle->width + x) * 4;
      if (std::equal(&newTitle->pixels[at], &newTitle->pixels[at + 4], &returningTitle->pixels[at])) continue;
      (x >= left && x < right && y >= top && y < bottom ? inside : outside) += 1;
    }
  }
  EXPECT_GT(inside, (right - left) * (bottom - top) / 2) << "the returning player's title shows the button";
  EXPECT_EQ(outside, 0) << "the save changes nothing else on the title";

  // Its tap opens the how-to-play screen; a tap anywhere else would have started a run.
  std::vector<std::string> sequence;
  for (const auto& line : returning.states) sequence.push_back(line.state);
  ASSERT_EQ(sequence, (std::vector<std::string>{"Menu", "Tutorial"})) << returning.log;
  EXPECT_EQ(returning.states[1].frame, 22);
}

TEST(HeadlessRun, StoppingWhileStillLoadingEndsTheProcessCleanly) {
  // The loading operation waits for the main thread at its end; quitting before then must not leave the
  // process waiting for it forever (a hang fails this test by its time limit).
  // Without a fixed step the frames do not wait for loading, so the process stops while it still runs.
  const std::string command = std::string("'") + ZORPA_BINARY + "'" + " --headless --frames 3 --data-dir '" +
                              (os::Paths::dataDir() / "early_stop").string() + "' --bundle '" + ZORPA_BUNDLE_DIR +
                              "' > /dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0);
}

TEST(HeadlessRun, RelativePathsWorkAndABadOneStopsWithOneLine) {
  // The bundle as a newcomer types it, relative to the working folder: every atlas and skeleton loads.
  const std::filesystem::path bundle = std::filesystem::path(ZORPA_BUNDLE_DIR).lexically_normal();
  const std::string binary = std::string("'") + ZORPA_BINARY + "'";
  const std::string data = (os::Paths::dataDir() / "relative_paths").string();
  const testing_support::ChildEnd relative = testing_support::runCommand(
      "cd '" + bundle.parent_path().string() + "' && " + binary + " --headless --fixed-dt 0.016666 --frames 3" +
      " --data-dir '" + data + "' --bundle '" + bundle.filename().string() + "' 2>&1");
  ASSERT_TRUE(relative.started);
  EXPECT_EQ(relative.status, 0) << relative.output;
  EXPECT_NE(relative.output.find("Game state: Menu"), std::string::npos) << relative.output;
  EXPECT_EQ(relative.output.find("#Error"), std::string::npos) << relative.output;

  // A bundle that is not there: one line, exit status 1, before anything else starts.
  const testing_support::ChildEnd missing =
      testing_support::runCommand(binary + " --headless --data-dir '" + data + "' --bundle no-such-bundle 2>&1");
  ASSERT_TRUE(missing.started);
  EXPECT_TRUE(WIFEXITED(missing.status) && WEXITSTATUS(missing.status) == 1) << missing.status;
  EXPECT_EQ(missing.output, "zorpa: the bundle folder \"no-such-bundle\" (--bundle) does not exist\n");
}

TEST(HeadlessRun, WithoutAnAudioDeviceOnlyTheGamesOwnLineSaysSo) {
  // ALSA without its configuration opens no device, and says so through its own error output, as does OpenAL.
  const std::string command = std::string("ALSOFT_DRIVERS=alsa ALSA_CONFIG_PATH=/nonexistent '") + ZORPA_BINARY +
                              "' --headless --frames 1 --data-dir '" + (os::Paths::dataDir() / "no_audio").string() +
                              "' --bundle '" + ZORPA_BUNDLE_DIR + "' 2>&1";
  const testing_support::ChildEnd end = testing_support::runCommand(command);
  ASSERT_TRUE(end.started);
  const std::string& log = end.output;
  EXPECT_EQ(end.status, 0) << log;
  EXPECT_NE(log.find("No audio device could be opened; the game runs without sound.\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("ALSA lib"), std::string::npos) << log;
  EXPECT_EQ(log.find("AL lib"), std::string::npos) << log;
}
