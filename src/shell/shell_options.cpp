/*
 * Turns the command line into ShellOptions and a touch script's text into ScriptedTouch events,
 * reporting the first bad input as one error string. Option errors carry the usage text and script
 * errors a line number. Arguments are read left to right and each value-taking option consumes the
 * next argument. A repeated option overwrites the earlier value, except --screenshot-at, which
 * appends. Paths are only stored here; resolveShellPaths checks and resolves them.
 */
#include <algorithm>
#include <charconv>
#include <sstream>

#include "shell/shell.h"

namespace shell {
namespace {

const char* kUsage =
    "usage: zorpa [--device phone|phone-retina|phone-tall|tablet|tablet-retina] [--data-dir DIR] [--bundle DIR]\n"
    "             [--headless] [--fixed-dt SECONDS] [--frames N] [--seed S] [--touch-script FILE]\n"
    "             [--screenshot-at N:FILE.png]... [--help]";

const char* kOptions =
    "  --device NAME         the simulated device (default phone-tall)\n"
    "  --data-dir DIR        where saves and settings live (default $XDG_DATA_HOME/zorpa, or $ZORPA_DATA_DIR)\n"
    "  --bundle DIR          the baked bundle to read (default the build's, or $ZORPA_BUNDLE_DIR)\n"
    "  --headless            no window: an offscreen GL context (for CI and tests)\n"
    "  --fixed-dt SECONDS    a fixed frame step instead of the clock; with --seed and --touch-script a run\n"
    "                        is a replay: the same frames on any machine under any load\n"
    "  --frames N            stop after N frames\n"
    "  --seed S              seed the random source\n"
    "  --touch-script FILE   timed touches: lines \"<frame> <began|moved|ended|cancelled> <x> <y> [id]\" in points\n"
    "  --screenshot-at N:FILE.png   save frame N (from 0, below --frames) as a PNG (repeatable); a run that\n"
    "                        misses one ends with status 1\n"
    "  --help                print this and start nothing";

// Succeeds only when the whole text is one number. Floats go through a classic-locale stream that
// must reach end of input, so "0.5x" or a trailing space fails. Integers go through from_chars,
// which rejects a leading '+', whitespace and values out of T's range; for uint64_t it also
// rejects "-1". Empty text fails either way.
template <class T>
bool parseNumber(const std::string& text, T& out) {
  if constexpr (std::is_floating_point_v<T>) {
    // Locale-independent: istringstream with the classic locale.
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    in >> out;
    return in && in.eof();
  } else {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
  }
}

std::optional<TouchPhase> phaseNamed(const std::string& word) {
  if (word == "began") return TouchPhase::Began;
  if (word == "moved") return TouchPhase::Moved;
  if (word == "ended") return TouchPhase::Ended;
  if (word == "cancelled") return TouchPhase::Cancelled;
  return std::nullopt;
}

}  // namespace

std::string shellHelp() { return std::string(kUsage) + "\n\n" + kOptions; }

std::optional<std::vector<ScriptedTouch>> parseTouchScript(std::string_view text, std::string& error) {
  std::vector<ScriptedTouch> touches;
  // Line by line from the text as read: only a line at a time is copied.
  for (int number = 1; !text.empty(); ++number) {
    const size_t end = std::min(text.find('\n'), text.size());
    std::istringstream words(std::string(text.substr(0, end)));
    // Drops the line and its newline; the min keeps a last line without a newline from overrunning
    // the view.
    text.remove_prefix(std::min(end + 1, text.size()));
    words.imbue(std::locale::classic());
    std::string first;
    // A blank line yields no word; a first word starting with '#' makes the line a comment, but
    // "5#x" is read as a frame and fails.
    if (!(words >> first) || first[0] == '#') continue;
    ScriptedTouch touch;
    std::string phase;
    // The frame must be a whole non-negative integer ("3.5" fails), while x and y are read as
    // floats by the stream.
    if (!parseNumber(first, touch.frame) || touch.frame < 0 || !(words >> phase >> touch.x >> touch.y)) {
      error = "line " + std::to_string(number) + ": expected <frame> <phase> <x> <y> [id]";
      return std::nullopt;
    }
    auto parsedPhase = phaseNamed(phase);
    if (!parsedPhase) {
      error = "line " + std::to_string(number) + ": unknown phase \"" + phase + "\"";
      return std::nullopt;
    }
    touch.phase = *parsedPhase;
    // A missing or non-numeric id leaves id 1, and words after the id are ignored: "4 moved 10 20
    // x" gives id 1.
    if (!(words >> touch.id)) touch.id = 1;
    touches.push_back(touch);
  }
  return touches;
}

std::optional<ShellOptions> parseShellOptions(int argc, char** argv, std::string& error) {
  ShellOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Advances the shared index past the consumed value, so the loop does not read it again as an
    // option.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = arg + " needs a value\n" + kUsage;
        return false;
      }
      out = argv[++i];
      return true;
    };
    auto bad = [&](const std::string& v) {
      error = "bad value for " + arg + ": \"" + v + "\"\n" + kUsage;
      return std::nullopt;
    };
    std::string v;
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--help" || arg == "-h") {
      // Returns at once, so anything after --help, even an unknown option, goes unchecked.
      options.help = true;
      return options;
    } else if (arg == "--device") {
      if (!value(v)) return std::nullopt;
      auto device = os::deviceProfileNamed(v);
      if (!device) return bad(v);
      options.device = *device;
    } else if (arg == "--data-dir") {
      if (!value(v)) return std::nullopt;
      options.dataDir = v;
    } else if (arg == "--bundle") {
      if (!value(v)) return std::nullopt;
      options.bundleDir = v;
    } else if (arg == "--fixed-dt") {
      double dt = 0;
      if (!value(v)) return std::nullopt;
      // A fixed step must lie in (0, 1] seconds.
      if (!parseNumber(v, dt) || dt <= 0 || dt > 1) return bad(v);
      options.fixedDt = dt;
    } else if (arg == "--frames") {
      int frames = 0;
      if (!value(v)) return std::nullopt;
      if (!parseNumber(v, frames) || frames <= 0) return bad(v);
      options.frames = frames;
    } else if (arg == "--seed") {
      uint64_t seed = 0;
      if (!value(v)) return std::nullopt;
      if (!parseNumber(v, seed)) return bad(v);
      options.seed = seed;
    } else if (arg == "--touch-script") {
      if (!value(v)) return std::nullopt;
      options.touchScriptFile = v;
    } else if (arg == "--screenshot-at") {
      if (!value(v)) return std::nullopt;
      // Splits at the first colon only, so "12:a:b.png" gives frame 12 and file "a:b.png".
      // ":x.png" fails the number and "12:" is rejected for its empty file.
      const size_t colon = v.find(':');
      Screenshot shot;
      if (colon == std::string::npos || !parseNumber(v.substr(0, colon), shot.frame) || shot.frame < 0 ||
          colon + 1 == v.size())
        return bad(v);
      shot.file = v.substr(colon + 1);
      options.screenshots.push_back(shot);
    } else {
      // A positional argument falls here too, since every accepted option is named.
      error = "unknown option \"" + arg + "\"\n" + kUsage;
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace shell
