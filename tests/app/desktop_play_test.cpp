// A returning player's session on a small laptop's display, played as a person plays it: the zorpa binary in a
// window of a real X server (Xvfb at 1366 x 768), in real time, on the tablet, with the save of an earlier game.
// The mouse clicks through the title (its how-to-play button is there), the how-to-play screen, a run, the score
// screen, the achievements and back; then the window is closed as a window manager closes it. The game exits 0
// and has written the run into the save.
//
// The test waits for what the game shows and logs (its "Game state:" lines, the pixels of its window), never for
// a fixed time, so a loaded machine only makes it slower; each wait is bounded. Screenshots of each screen are
// kept in the build tree.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stb/stb_image.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "os/files.h"
#include "os/paths.h"
#include "shell/device_framebuffer.h"
#include "support/child_process.h"
#include "window_close.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr int kDisplayWidth = 1366, kDisplayHeight = 768;
// The tablet, in points (one pixel each): the device whose window did not fit such a display.
constexpr int kDeviceWidth = 768, kDeviceHeight = 1024;
const fs::path kShots = ZORPA_DESKTOP_SCREENSHOTS;
// A frame the game saves itself: drawn in the device's pixels rather than into the window.
const fs::path kDeviceFrame = kShots / "device_frame_30.png";

// Polls the condition until it holds or the limit passes; whether it held.
bool eventually(const std::function<bool()>& condition, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

// A program run beside the test, its output in a file; it dies with the test, and is killed when dropped.
class Child {
 public:
  // `displayPipe`, when given, becomes the child's descriptor 3.
  Child(std::vector<std::string> arguments, const fs::path& output, int displayPipe = -1) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ != 0) return;
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(out, STDERR_FILENO);
    if (displayPipe >= 0) ::dup2(displayPipe, 3);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ~Child() {
    if (!running()) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status_, 0);
  }
  bool running() {
    if (pid_ <= 0 || exited_) return false;
    if (::waitpid(pid_, &status_, WNOHANG) == pid_) exited_ = true;
    return !exited_;
  }
  // The exit status once it has exited by itself within the limit.
  std::optional<int> exitStatus(std::chrono::seconds limit) {
    if (!eventually([this] { return !running(); }, limit) || !exited_) return std::nullopt;
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_);
  }

 private:
  pid_t pid_ = -1;
  int status_ = 0;
  bool exited_ = false;
};

// An X server of the display's size on a free display number, which becomes $DISPLAY.
class XServer {
 public:
  XServer() {
    int fds[2];
    if (::pipe(fds) != 0) return;
    server_.emplace(
        // -noreset: by default the server resets when its last client leaves, and a client whose connection it
        // took meanwhile is dropped (the game's, while the test's xdotool comes and goes), so SDL finds no display.
        // -nolisten unix: it listens on Linux's abstract socket only, which needs nothing in /tmp: a /tmp/.X11-unix
        // that is missing, read-only or another user's cannot stop it, and it replaces no other server's socket.
        std::vector<std::string>{"/usr/bin/Xvfb", "-displayfd", "3", "-screen", "0",
                                 std::to_string(kDisplayWidth) + "x" + std::to_string(kDisplayHeight) + "x24",
                                 "-nolisten", "tcp", "-nolisten", "unix", "-noreset"},
        kShots / "xvfb.log", fds[1]);
    ::close(fds[1]);
    // Xvfb writes the display number once it takes connections.
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    char c = 0;
    while (::poll(&wait, 1, 60000) == 1 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (number.empty()) return;
    display_ = ":" + number;
    ::setenv("DISPLAY", display_.c_str(), 1);
  }
  const std::string& display() const { return display_; }
  // Whether the server still runs, and its log: what a test that cannot reach it says.
  std::string report() {
    std::string state = "never started";
    if (server_ && server_->running()) state = "running";
    else if (server_) state = "ended with status " + std::to_string(server_->exitStatus(0s).value_or(-1));
    return "the X server on " + display_ + " (" + state + "), its log:\n" +
           os::readFile(kShots / "xvfb.log").value_or("");
  }

 private:
  std::optional<Child> server_;
  std::string display_;
};

std::string run(const std::string& command) { return testing_support::runCommand(command + " 2>&1").output; }

struct WindowGeometry {
  int x = 0, y = 0, width = 0, height = 0;
};

WindowGeometry geometryOf(const std::string& window) {
  WindowGeometry geometry;
  std::istringstream lines(run("xdotool getwindowgeometry --shell " + window));
  for (std::string line; std::getline(lines, line);) {
    const size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = line.substr(0, equals);
    const int value = std::atoi(line.c_str() + equals + 1);
    if (key == "X") geometry.x = value;
    if (key == "Y") geometry.y = value;
    if (key == "WIDTH") geometry.width = value;
    if (key == "HEIGHT") geometry.height = value;
  }
  return geometry;
}

// A rectangle of the window, in its pixels.
struct Box {
  int left, top, right, bottom;
};

// The game window's pixels, as a person sees them.
struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  static Picture load(const fs::path& file) {
    Picture picture;
    int channels = 0;
    unsigned char* pixels = stbi_load(file.c_str(), &picture.width, &picture.height, &channels, 3);
    if (!pixels) return picture;
    picture.rgb.assign(pixels, pixels + static_cast<size_t>(picture.width) * picture.height * 3);
    stbi_image_free(pixels);
    return picture;
  }
  // The share of the box's pixels within `tolerance` of the colour in every channel.
  double shareOf(const Box& box, const unsigned char colour[3], int tolerance) const {
    int near = 0, all = 0;
    forEachPixel(box, [&](int x, int y) {
      ++all;
      if (isNear(x, y, colour, tolerance)) ++near;
    });
    return all ? static_cast<double>(near) / all : 0;
  }
  // Whether the pixels of the box within `tolerance` of the colour are the same ones in both pictures: whether
  // both show the same text in that colour there, whatever moves behind it.
  bool sameColouredPixels(const Picture& other, const Box& box, const unsigned char colour[3], int tolerance) const {
    if (width != other.width || height != other.height) return false;
    bool same = true;
    forEachPixel(box, [&](int x, int y) {
      if (isNear(x, y, colour, tolerance) != other.isNear(x, y, colour, tolerance)) same = false;
    });
    return same;
  }
  // How far apart two pictures of the window are: the mean difference of their channels, from 0 to 1.
  double differenceFrom(const Picture& other) const {
    if (rgb.empty() || rgb.size() != other.rgb.size()) return 1;
    double sum = 0;
    for (size_t i = 0; i < rgb.size(); ++i) sum += std::abs(rgb[i] - other.rgb[i]);
    return sum / (255.0 * static_cast<double>(rgb.size()));
  }

 private:
  template <typename Visit>
  void forEachPixel(const Box& box, Visit visit) const {
    for (int y = std::max(0, box.top); y < std::min(height, box.bottom); ++y)
      for (int x = std::max(0, box.left); x < std::min(width, box.right); ++x) visit(x, y);
  }
  bool isNear(int x, int y, const unsigned char colour[3], int tolerance) const {
    const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return std::abs(p[0] - colour[0]) <= tolerance && std::abs(p[1] - colour[1]) <= tolerance &&
           std::abs(p[2] - colour[2]) <= tolerance;
  }
};

// The session: the game in its window, the log it writes, and the mouse.
class DesktopSession {
 public:
  DesktopSession(const fs::path& data, const fs::path& log)
      : log_(log),
        game_({ZORPA_BINARY, "--device", "tablet", "--data-dir", data.string(), "--bundle", ZORPA_BUNDLE_DIR,
               "--screenshot-at", "30:" + kDeviceFrame.string()},
              log) {}
  Child& game() { return game_; }
  std::string log() const { return os::readFile(log_).value_or(""); }

  // The game's "Game state:" lines so far: the state and the score.
  std::vector<std::pair<std::string, int>> states() const {
    static const std::regex line(R"(Game state: (\w+) \(score (-?\d+))");
    std::vector<std::pair<std::string, int>> seen;
    const std::string text = log();
    for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it)
      seen.emplace_back((*it)[1], std::stoi((*it)[2]));
    return seen;
  }
  std::string state() const {
    const auto seen = states();
    return seen.empty() ? "" : seen.back().first;
  }
  bool waitForState(const std::string& wanted, std::chrono::seconds limit) const {
    return eventually([&] { return state() == wanted; }, limit);
  }

  // Finds the game's window and takes its place and size, which stay as they are for the session.
  bool findWindow(std::chrono::seconds limit) {
    const auto windowFound = [this] {
      std::istringstream ids(run("xdotool search --name '^Zorpa$'"));
      return static_cast<bool>(ids >> window_) && window_.find_first_not_of("0123456789") == std::string::npos;
    };
    // A game that has ended opens no window.
    if (!eventually([&] { return windowFound() || !game_.running(); }, limit) || !game_.running()) return false;
    geometry_ = geometryOf(window_);
    return true;
  }
  const WindowGeometry& geometry() const { return geometry_; }

  // Window pixels of a device point (origin top-left) through the letterbox.
  std::pair<int, int> windowPixel(float x, float y) const {
    const shell::Letterbox box = shell::letterboxFor(kDeviceWidth, kDeviceHeight, geometry_.width, geometry_.height);
    return {box.x + static_cast<int>(x / kDeviceWidth * box.width),
            box.y + static_cast<int>(y / kDeviceHeight * box.height)};
  }
  // The window box of a device box given by its centre and half sizes in points.
  Box windowBox(float x, float y, float halfWidth, float halfHeight) const {
    const auto [left, top] = windowPixel(x - halfWidth, y - halfHeight);
    const auto [right, bottom] = windowPixel(x + halfWidth, y + halfHeight);
    return {left, top, right, bottom};
  }
  void click(float x, float y) const { clicks({{x, y}}); }
  // Clicks at the points in turn, as fast as a quick player.
  void clicks(const std::vector<std::pair<float, float>>& points) const {
    std::string command = "xdotool";
    for (const auto& [x, y] : points) {
      const auto [wx, wy] = windowPixel(x, y);
      command += " mousemove --window " + window_ + " " + std::to_string(wx) + " " + std::to_string(wy) +
                 " click 1 sleep 0.04";
    }
    run(command);
  }
  Picture screenshot(const std::string& name) const {
    const fs::path file = kShots / (name + ".png");
    run("import -window " + window_ + " '" + file.string() + "'");
    return Picture::load(file);
  }

  bool closeWindow() const { return testing_support::askWindowToClose(std::stoul(window_)); }

 private:
  fs::path log_;
  Child game_;
  std::string window_;
  WindowGeometry geometry_;
};

// Where things are on the tablet's screens, in points from the top-left corner.
constexpr float kHowToPlayX = 384, kHowToPlayY = 998;  // the title's scroll, 152 x 16 points of paper and letters
constexpr float kPlayX = 384, kPlayY = 932;            // below every button: a tap here plays, or closes how-to-play
constexpr float kAchievementsX = 262, kAchievementsY = 379;  // the score screen's first button
// A run's taps, left and right, at the height of the score screen's tip bar: the run may end while a tap is on its
// way, and one that lands on the score screen then only shows another tip, where elsewhere it would play again or
// open the leaderboards.
constexpr float kLeftTapX = 192, kRightTapX = 576, kRunTapY = 795;
constexpr float kOkX = 384, kOkY = 924;                            // an achievement popup's OK
constexpr float kAchievementNameX = 384, kAchievementNameY = 298;  // the popup's achievement name
constexpr float kDoneX = 286, kDoneY = 924;                        // the achievements screen's Done
const unsigned char kScrollPaper[3] = {0xf6, 0xe7, 0xc4};
const unsigned char kOkGreen[3] = {9, 158, 84};           // the popup's "OK!"
const unsigned char kAchievementName[3] = {255, 69, 69};  // the popup's achievement name
const unsigned char kButtonOrange[3] = {236, 152, 63};    // the score screen's buttons

}  // namespace

TEST(DesktopPlay, AReturningPlayerClicksThroughEveryScreenInAWindowThatFitsAndTheSaveIsWritten) {
  fs::remove_all(kShots);
  fs::create_directories(kShots);
  XServer server;
  ASSERT_FALSE(server.display().empty()) << server.report();
  // The display answers, and it is ours: its size is the one asked for.
  ASSERT_EQ(run("xdotool getdisplaygeometry"),
            std::to_string(kDisplayWidth) + " " + std::to_string(kDisplayHeight) + "\n")
      << server.report();

  // The save of an earlier game: three points, the how-to-play screen seen.
  const fs::path data = os::Paths::dataDir() / "returning_player";
  const fs::path save = data / "Documents/zorpa.ktz/data.data";
  fs::create_directories(save.parent_path());
  fs::copy_file(fs::path(ZORPA_TEST_FIXTURES) / "returning_player_save.json", save);
  const std::string earlierSave = os::readFile(save).value_or("");
  ASSERT_NE(earlierSave.find(R"("runBefore":{"bool":true})"), std::string::npos);

  DesktopSession session(data, kShots / "game.log");
  ASSERT_TRUE(session.findWindow(120s)) << "no window named Zorpa on " << server.display() << "; the windows there:\n"
                                        << run("xdotool search --name .") << server.report() << "the game's log:\n"
                                        << session.log();

  // The whole window on the display, in the tablet's aspect.
  const WindowGeometry window = session.geometry();
  EXPECT_GE(window.x, 0);
  EXPECT_GE(window.y, 0);
  EXPECT_LE(window.x + window.width, kDisplayWidth);
  EXPECT_LE(window.y + window.height, kDisplayHeight);
  EXPECT_NEAR(window.width * 4.0 / 3, window.height, 2.0);

  // The title, with the how-to-play button once the saved profile is in.
  ASSERT_TRUE(session.waitForState("Menu", 180s)) << session.log();
  // The frame the game saves, at the tablet's own size whatever the window's, with a picture in it. Frames are
  // counted in real time: it may come after the title.
  Picture deviceFrame;
  EXPECT_TRUE(eventually([&] { return !(deviceFrame = Picture::load(kDeviceFrame)).rgb.empty(); }, 60s));
  EXPECT_EQ(deviceFrame.width, 768);
  EXPECT_EQ(deviceFrame.height, 1024);
  const Picture black{deviceFrame.width, deviceFrame.height, std::vector<unsigned char>(deviceFrame.rgb.size(), 0)};
  EXPECT_GT(deviceFrame.differenceFrom(black), 0.05) << "the saved frame is black";
  const Box howToPlay = session.windowBox(kHowToPlayX, kHowToPlayY, 76, 8);
  EXPECT_TRUE(eventually([&] { return session.screenshot("title").shareOf(howToPlay, kScrollPaper, 24) > 0.15; }, 60s))
      << "the title shows no how-to-play button for a returning player";

  // Clicks at the point until the game is in the state, giving each click a moment to be answered.
  const auto clickUntil = [&](float x, float y, const std::string& wanted, std::chrono::seconds limit) {
    return eventually(
        [&] {
          if (session.state() == wanted) return true;
          session.click(x, y);
          return session.waitForState(wanted, 1s);
        },
        limit);
  };
  // The score screen as it stands once the player has said OK to each achievement the run completed: its
  // achievements button in sight and no popup over it. The window shows a frame some time after the game logs its
  // state, so only what it shows tells. Each OK is clicked once and then looked at until the game has answered it
  // (that popup gone, or another achievement's name in its place): a second click on a popup not yet redrawn would
  // land on the score screen beneath it, where a tap plays.
  const Box ok = session.windowBox(kOkX, kOkY, 70, 30);
  const Box achievementName = session.windowBox(kAchievementNameX, kAchievementNameY, 260, 30);
  const Box achievementsButton = session.windowBox(kAchievementsX, kAchievementsY, 60, 20);
  const auto popupUp = [&](const Picture& shot) { return shot.shareOf(ok, kOkGreen, 20) >= 0.05; };
  const auto plainScoreScreen = [&] {
    Picture shot;
    bool okUnanswered = false;
    const bool plain = eventually(
        [&] {
          shot = session.screenshot("score");
          if (!popupUp(shot)) return shot.shareOf(achievementsButton, kButtonOrange, 24) > 0.3;
          const Picture popup = shot;
          session.click(kOkX, kOkY);
          okUnanswered = !eventually(
              [&] {
                shot = session.screenshot("score");
                return !popupUp(shot) || !shot.sameColouredPixels(popup, achievementName, kAchievementName, 20);
              },
              60s);
          return okUnanswered;
        },
        180s);
    return plain && !okUnanswered ? shot : Picture{};
  };

  // The button opens how-to-play; a tap, once its first showing is over, closes it, and the next plays.
  session.click(kHowToPlayX, kHowToPlayY);
  ASSERT_TRUE(session.waitForState("Tutorial", 60s)) << "the how-to-play button did not answer\n" << session.log();
  session.screenshot("how-to-play");
  ASSERT_TRUE(clickUntil(kPlayX, kPlayY, "Playing", 180s)) << session.log();

  // Runs until one scores: taps left and right in turn, so traps from either side meet the ninja's front, then
  // he stands until the pole sinks or a trap takes him, and the score screen comes.
  int score = 0;
  Picture scoreScreen;
  for (int runs = 0; score < 1 && runs < 4; ++runs) {
    if (runs > 0) {
      ASSERT_TRUE(clickUntil(kPlayX, kPlayY, "Playing", 120s)) << session.log();
    }
    session.screenshot("run");
    // A pair of taps at a time, so that none lands on the score screen once the run is over.
    for (int pair = 0; pair < 60 && session.state() == "Playing"; ++pair)
      session.clicks({{kRightTapX, kRunTapY}, {kLeftTapX, kRunTapY}});
    ASSERT_TRUE(session.waitForState("Menu", 300s)) << session.log();
    score = session.states().back().second;
    scoreScreen = plainScoreScreen();
    ASSERT_FALSE(scoreScreen.rgb.empty()) << "no score screen free of achievement popups\n" << session.log();
    ASSERT_EQ(session.state(), "Menu") << session.log();
  }
  ASSERT_GE(score, 1) << "no run scored\n" << session.log();

  // Its achievements button lays the achievements over it, and Done takes them away.
  session.click(kAchievementsX, kAchievementsY);
  EXPECT_TRUE(eventually([&] { return session.screenshot("achievements").differenceFrom(scoreScreen) > 0.1; }, 60s))
      << "the achievements did not open";
  EXPECT_NE(os::readFile(data / "analytics.jsonl").value_or("").find("game_center_achievements_button_clicked"),
            std::string::npos);
  session.click(kDoneX, kDoneY);
  EXPECT_TRUE(eventually([&] { return session.screenshot("back").differenceFrom(scoreScreen) < 0.05; }, 60s))
      << "Done did not bring the score screen back";

  // Closing the window ends the game cleanly, with the run in the save.
  ASSERT_TRUE(session.closeWindow());
  EXPECT_EQ(session.game().exitStatus(120s), 0) << session.log();
  const std::string written = os::readFile(save).value_or("");
  EXPECT_NE(written, earlierSave);
  EXPECT_NE(written.find(R"("s":{"i32":)" + std::to_string(score) + "}"), std::string::npos) << written;
  EXPECT_NE(written.find(R"("s":{"i32":3})"), std::string::npos) << "the earlier game's score stays";
  EXPECT_EQ(session.log().find("#Error"), std::string::npos) << session.log();
}
