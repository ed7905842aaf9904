/*
 * Runs the game in this process under shell::Shell, with Driver standing in as the application
 * delegate around app::AppController. Driver's first queued task routes the first frame through a
 * FrameWatch; once that frame is drawn it reports firstFrameDrawn, puts the real renderer back and
 * starts step. step re-queues itself every turn and reads the game state to raise the Events
 * callbacks. It taps to start runs or to close popups, and asks the shell to quit when a callback
 * returns false. memoryNow reads /proc/self/status, and inChild forks so that each measurement
 * gets a fresh process and returns its figures through a pipe.
 */
#include "played_game.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "app/app_controller.h"
#include "audio/audio_manager.h"
#include "engine/director.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/texture_cache.h"
#include "game/ninja_game.h"
#include "os/files.h"
#include "os/log.h"
#include "os/main_queue.h"
#include "shell/shell.h"

namespace played_game {
namespace {

constexpr double kMegabyte = 1024.0 * 1024.0;
constexpr int kFrameLimit = 200000;
constexpr int kFramesBetweenTaps = 90;

// Parses the number that follows the field name; strtod skips the spaces and tabs in between and
// stops at " kB". A field that is not there gives 0. For example, "VmRSS:\t  2048 kB" gives 2048.
double statusField(const std::string& status, const char* name) {
  const auto at = status.find(name);
  return at == std::string::npos ? 0 : std::strtod(status.c_str() + at + std::char_traits<char>::length(name), nullptr);
}

// The layer with what the driver looks at.
class DrivenGame : public game::NinjaGame {
 public:
  // The popup counts as showing only when its node exists, is visible and is still attached to a
  // parent.
  bool popupShows() const { return _achievementNode && _achievementNode->isVisible() && _achievementNode->parent(); }
  // The popup's OK button, in window points from the top-left.
  shell::Touch okButton() const {
    // The button is centred horizontally, 50 points above the bottom edge, scaled by _ipadRatio.
    // For a 568-point-tall window with a ratio of 1, y is 518.
    const float x = _windowSize.width / 2, y = _windowSize.height - 50 * _ipadRatio;
    return shell::Touch{1, x, y, x, y};
  }
  shell::Touch playTap() const {
    // The tap lands three quarters of the way across and halfway down. On a 320 x 568 window it
    // lands at (240, 284).
    const float x = _windowSize.width * 0.75f, y = _windowSize.height / 2;
    return shell::Touch{1, x, y, x, y};
  }
};

// A tap is a Began followed by an Ended at the same point, with nothing in between.
void tap(const shell::Touch& touch) {
  engine::Director& director = engine::Director::instance();
  director.handleTouches(shell::TouchPhase::Began, {touch});
  director.handleTouches(shell::TouchPhase::Ended, {touch});
}

// Draws one frame through the game's renderer and tells when it has ended.
class FrameWatch final : public engine::Renderer {
 public:
  FrameWatch(engine::Renderer& drawing, std::function<void()> ended) : drawing_(drawing), ended_(std::move(ended)) {}
  void beginFrame(const engine::Color4F& clearColor) override { drawing_.beginFrame(clearColor); }
  // The callback is cleared as it is taken, so it fires only after the first frame this watch
  // draws.
  void endFrame() override {
    drawing_.endFrame();
    if (ended_) std::exchange(ended_, nullptr)();
  }

 private:
  engine::Renderer& drawing_;
  std::function<void()> ended_;
};

// Wraps the application delegate to start the driver once the game has launched.
class Driver : public shell::ApplicationDelegate {
 public:
  explicit Driver(const Events& events)
      : events_(events), app_([this] {
          auto scene = engine::Scene::create();
          game_ = std::make_shared<DrivenGame>();
          game_->init();
          scene->addChild(game_);
          return scene;
        }) {}

  bool didFinishLaunching() override {
    if (!app_.didFinishLaunching()) return false;
    // Runs in the first frame, before it is drawn: that frame is drawn through the watch.
    os::MainQueue::instance().post([this] {
      engine::Director& director = engine::Director::instance();
      engine::Renderer* drawing = director.renderer();
      // Without a renderer, stepping starts at once and firstFrameDrawn is never raised.
      if (!drawing) return step();
      watch_ = std::make_unique<FrameWatch>(*drawing, [this, drawing] {
        if (events_.firstFrameDrawn) events_.firstFrameDrawn();
        // The real renderer is restored, and stepping begins, in a later queue task rather than
        // inside the endFrame that is still running.
        os::MainQueue::instance().post([this, drawing] {
          engine::Director::instance().setRenderer(drawing);
          step();
        });
      });
      director.setRenderer(watch_.get());
    });
    return true;
  }
  void willResignActive() override { app_.willResignActive(); }
  void didBecomeActive() override { app_.didBecomeActive(); }
  void didEnterBackground() override { app_.didEnterBackground(); }
  void willEnterForeground() override { app_.willEnterForeground(); }
  void willTerminate() override { app_.willTerminate(); }

 private:
  // Once a frame.
  void step() {
    // Re-posting first keeps step running every turn, even through the early returns below; only
    // requestQuit or the frame limit stops it.
    os::MainQueue::instance().post([this] { step(); });
    if (!game_) return;
    const game::GameState state = game_->state();
    // Until the title first shows, nothing is reported or tapped.
    if (!titleSeen_) {
      if (state != game::GameStateMenu) return;
      titleSeen_ = true;
      if (events_.title && !events_.title(payloadNow())) return shell::Shell::instance().requestQuit();
    }
    if (events_.frame) events_.frame(screenOf(state));
    // A run is counted on the change from Lost to Menu, and runEnded receives the count starting
    // at 1.
    if (lastState_ == game::GameStateLost && state == game::GameStateMenu) {
      ++runs_;
      if (events_.runEnded && !events_.runEnded(runs_)) return shell::Shell::instance().requestQuit();
    }
    lastState_ = state;
    // The short-circuit means the counter only advances off the run and the fall. The tap comes on
    // the 90th such step, and the counter then restarts from 0.
    if (state == game::GameStatePlaying || state == game::GameStateLost || ++framesSinceTap_ < kFramesBetweenTaps)
      return;
    framesSinceTap_ = 0;
    tap(game_->popupShows() ? game_->okButton() : game_->playTap());
  }

  Screen screenOf(game::GameState state) const {
    if (state == game::GameStatePlaying) return Screen::run;
    if (state == game::GameStateLost) return Screen::fall;
    // frame is called before runs_ is incremented, so on the first step after a loss it is
    // lastState_ that marks the screen as the score screen.
    return runs_ > 0 || lastState_ == game::GameStateLost ? Screen::scoreScreen : Screen::title;
  }

  static Payload payloadNow() {
    // Byte counts are divided by 2^20 to give megabytes.
    return Payload{double(engine::TextureCache::instance().pixelBytes()) / kMegabyte,
                   double(audio::AudioManager::instance().soundBytes()) / kMegabyte};
  }

  const Events& events_;
  app::AppController app_;
  std::shared_ptr<DrivenGame> game_;
  std::unique_ptr<FrameWatch> watch_;
  bool titleSeen_ = false;
  game::GameState lastState_ = game::GameStateInit;
  int runs_ = 0;
  int framesSinceTap_ = 0;
};

}  // namespace

Memory memoryNow() {
  const std::string status = os::readFile("/proc/self/status").value_or("");
  // /proc reports these fields in kB, so dividing by 1024 gives MB. If the file cannot be read,
  // both fields come out as 0.
  return Memory{statusField(status, "VmRSS:") / 1024, statusField(status, "VmHWM:") / 1024};
}

bool play(const std::string& device, std::optional<double> fixedDt, const Events& events, bool windowed) {
  const auto profile = os::deviceProfileNamed(device);
  if (!profile) return false;
  // The folder name includes the process id, so sibling children never share data. It is removed
  // both before and after the run.
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("zorpa-memory-bench-" + std::to_string(getpid()));
  std::filesystem::remove_all(data);
  // Overwrite is 1 here, so the null audio driver is forced even when the variable is already set.
  setenv("ALSOFT_DRIVERS", "null", 1);
  shell::ShellOptions options;
  options.device = *profile;
  options.headless = !windowed;
  options.fixedDt = fixedDt;
  // The frame limit ends a game whose events never ask it to stop.
  options.frames = kFrameLimit;
  options.seed = 7;
  options.dataDir = data;
  options.bundleDir = ZORPA_BUNDLE_DIR;
  // The game's own log lines would drown the figures.
  os::setLogSink([](std::string_view) {});
  Driver driver(events);
  const int code = shell::Shell::instance().run(options, driver);
  std::filesystem::remove_all(data);
  return code == 0;
}

std::string inChild(const std::function<std::string()>& work) {
  int channel[2];
  if (pipe(channel) != 0) return {};
  std::fflush(nullptr);  // what the parent has buffered is printed once, by the parent
  const pid_t child = fork();
  if (child < 0) return {};
  // _exit ends the child without running the parent's exit handlers or flushing stdio a second
  // time, and it exits with 1 when the pipe took fewer bytes than were written.
  if (child == 0) {
    close(channel[0]);
    const std::string figures = work();
    const ssize_t written = write(channel[1], figures.data(), figures.size());
    _exit(written == static_cast<ssize_t>(figures.size()) ? 0 : 1);
  }
  // The parent closes its write end so that read sees end-of-file once the child exits.
  close(channel[1]);
  std::string figures;
  char buffer[4096];
  for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) figures.append(buffer, static_cast<size_t>(n));
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // A failed fork, a nonzero exit status or a signal all give an empty string.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? figures : std::string{};
}

}  // namespace played_game
