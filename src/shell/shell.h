#pragma once
// The desktop shell: an SDL2 window (or a headless offscreen surface) with an OpenGL ES 2.0 context, the
// display-link frame loop, touches from mouse and touch input, and the application lifecycle.
//
// The game draws into a framebuffer of the device's pixels; the shell scales it into the window with
// letterboxing, and headless screenshots read it directly.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "os/device.h"
#include "os/service.h"
#include "shell/application.h"
#include "shell/touch.h"

namespace shell {

// The longest step a real-time frame is given: four frames of the 60 a second the game is made for. A machine that
// draws 15 frames a second or more plays at full speed; a longer frame (a stall: swap, a busy machine, a window
// being dragged) slows the game for that frame instead of jumping it ahead, since a run's physics and hit tests
// step once per frame and a step of a second flings the ninja off the screen. A fixed step is never bounded.
constexpr double kLongestRealTimeStep = 4.0 / 60;

struct ScriptedTouch {
  int frame = 0;
  TouchPhase phase = TouchPhase::Began;
  float x = 0, y = 0;  // device points, origin top-left
  int id = 1;
};

// Typing into a text field on screen: text as the keyboard composed it (UTF-8), or an editing key.
struct TextInput {
  enum class Kind { Text, Backspace, Return };
  Kind kind = Kind::Text;
  std::string text;
};

struct Screenshot {
  int frame = 0;
  std::filesystem::path file;
};

struct ShellOptions {
  os::DeviceProfile device = *os::deviceProfileNamed("phone-tall");
  bool headless = false;
  std::optional<double> fixedDt;  // seconds per frame instead of the wall clock
  std::optional<int> frames;      // stop after this many frames
  std::optional<uint64_t> seed;   // seeds the random source
  std::optional<std::filesystem::path> touchScriptFile;
  std::vector<ScriptedTouch> touchScript;  // read from the file by resolveShellPaths
  std::vector<Screenshot> screenshots;
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::filesystem::path> bundleDir;
  bool help = false;  // --help: print shellHelp() and start nothing
};

// Parses the command line; on a bad option returns nothing and sets the error text (usage included).
std::optional<ShellOptions> parseShellOptions(int argc, char** argv, std::string& error);
// The usage and what each option does, as --help prints it.
std::string shellHelp();
// Resolves every path option once, against the working folder: the bundle and data folders (the options, else
// $ZORPA_BUNDLE_DIR and $ZORPA_DATA_DIR, else the defaults), the touch script (read and parsed here) and the
// screenshots' files, all made absolute. The data folder is made when missing. False, with one line in the error,
// when one of them cannot serve: missing, not a folder (or a regular file), unreadable or unwritable, a bundle
// folder that is not a whole baked bundle (see Bundle::whyNotBaked), a touch script too large to be one, or a
// screenshot of a frame at or past --frames.
bool resolveShellPaths(ShellOptions& options, std::string& error);
// Reads a touch script: one event per line, "<frame> <began|moved|ended|cancelled> <x> <y> [id]";
// blank lines and lines starting with '#' are skipped.
std::optional<std::vector<ScriptedTouch>> parseTouchScript(std::string_view text, std::string& error);

struct FrameBox {
  int x = 0, y = 0, width = 0, height = 0;
};

class Shell : public os::Service<Shell> {
 public:
  // Opens the window and GL context, applies the options (device, seed, folders), launches the delegate,
  // runs the frame loop until the window closes or the frame count is reached. Returns the exit code: 1 also when
  // a screenshot asked for was not written, its frame never came or its file could not be written (one log line
  // each).
  // With a fixed step each frame begins only once the background work has settled (see background_work.h).
  int run(const ShellOptions& options, ApplicationDelegate& delegate);

  // Opens only the headless GL context and the device framebuffer (no loop), for tests that draw.
  // Returns false, with one log line, when no context can be had.
  bool openHeadless(const os::DeviceProfile& device);
  void close();
  bool hasGLContext() const;

  // The display link: the callback gets the seconds since the previous frame (at most kLongestRealTimeStep), or
  // the fixed step; start and stop it like the director's animation. The loop keeps polling events while stopped.
  void setFrameCallback(std::function<void(double dt)> callback);
  void startFrameLoop();
  void stopFrameLoop();
  bool frameLoopRunning() const;
  void setFrameInterval(double seconds);
  double frameInterval() const;

  void setTouchHandler(std::function<void(TouchPhase, const std::vector<Touch>&)> handler);
  // While a handler is set the keyboard types into it (text input is on, so an input method may show);
  // setting none turns text input off again.
  void setTextInputHandler(std::function<void(const TextInput&)> handler);

  // The framebuffer of device pixels the game draws into headless and for screenshots; render targets bind
  // back whatever was bound when they began.
  unsigned deviceFramebuffer() const;
  // Where the frame being drawn goes when it is drawn straight into the window (framebuffer 0): the letterbox, in
  // window pixels with the origin bottom-left. Nothing when it goes into the device framebuffer.
  std::optional<FrameBox> windowFrameBox() const;
  // Reads the device framebuffer as top-down RGBA8 rows and writes it as a PNG, whole, in place of a regular file
  // or as a new one. False, with one log line, when it cannot (a FIFO, device or folder at the path among others).
  bool saveScreenshot(const std::filesystem::path& file);
  std::vector<uint8_t> readDevicePixels(int& width, int& height);

  // Ends the loop after the current frame.
  void requestQuit();
  int framesRun() const;

  struct State;  // opaque: window, context, loop and touch bookkeeping
  ~Shell();

 private:
  friend os::Service<Shell>;
  Shell();
  // Opens the desktop window, sized to the display, and its GL context. False, with one log line, when it cannot.
  bool openWindow(const os::DeviceProfile& device);
  // One frame of the loop: scripted touches, the frame drawn with the given step, screenshots, presented.
  void drawFrame(const ShellOptions& options, double step);

  std::unique_ptr<State> state_;
};

}  // namespace shell
