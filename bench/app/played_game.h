#pragma once
// The game launched as the binary launches it (application delegate, loading scene, title), headless (or on a
// window of the display, when asked) with a fresh data folder and the null sound device, played by a driver that
// looks at the game every frame: it taps to start runs, lets the ninja stand until he falls, and presses OK on
// achievement popups.
//
// Memory is read from /proc/self/status; the figures are in megabytes (2^20 bytes).
#include <functional>
#include <optional>
#include <string>

namespace played_game {

struct Memory {
  double rss = 0;   // resident now
  double peak = 0;  // the most resident so far (VmHWM)
};
Memory memoryNow();

// What the game holds that the memory goal is measured against: texture pixels of the texture cache (width x
// height x 4 each) and decoded sound in OpenAL buffers, in megabytes.
struct Payload {
  double textures = 0;
  double sounds = 0;
};

// What the game shows in a frame.
enum class Screen { title, run, fall, scoreScreen };

struct Events {
  // The first frame (the loading scene) has been drawn, while the loading thread has just begun.
  std::function<void()> firstFrameDrawn;
  // The title shows for the first time; return false to stop there.
  std::function<bool(const Payload&)> title;
  // A run ended and the score screen shows; return false to stop playing.
  std::function<bool(int run)> runEnded;
  // Every frame while playing (after the title), with what it shows.
  std::function<void(Screen)> frame;
};

// Runs the game in this process until the events say stop (or a frame limit); false when it could not start.
// With a fixed frame step frames wait for the loading thread (as replays do); without one the first frames are
// drawn while it loads, as a player sees them. The process can run it once.
bool play(const std::string& device, std::optional<double> fixedDt, const Events& events, bool windowed = false);

// Runs the function in a child process, which writes its figures; gives them back, or nothing when it failed.
std::string inChild(const std::function<std::string()>& work);

}  // namespace played_game
