// The path options resolved once at start-up, against the working folder, so later code never joins a relative
// path to another folder; a path that cannot serve is reported in one line before any window opens.
#include <unistd.h>

#include <cstdlib>

#include "os/bundle.h"
#include "os/files.h"
#include "os/paths.h"
#include "shell/shell.h"

namespace shell {
namespace fs = std::filesystem;
namespace {

// A path option as given and where it came from, for the one line that reports it.
struct PathOption {
  fs::path path;
  std::string source;
};

std::optional<PathOption> fromOptionOrEnvironment(const std::optional<fs::path>& option, const char* optionName,
                                                  const char* variable) {
  if (option) return PathOption{*option, optionName};
  const char* value = std::getenv(variable);
  if (value && *value) return PathOption{value, variable};
  return std::nullopt;
}

std::string quoted(const PathOption& option) { return "\"" + option.path.string() + "\" (" + option.source + ")"; }

// Absolute and normal, without a trailing separator ("bundle/" and "./bundle" name one folder).
fs::path absoluteForm(const fs::path& path) {
  std::error_code ec;
  const fs::path full = fs::absolute(path, ec);
  const fs::path normal = (ec ? path : full).lexically_normal();
  return normal.has_filename() || !normal.has_relative_path() ? normal : normal.parent_path();
}

bool resolveBundle(ShellOptions& options, std::string& error) {
  const PathOption bundle = fromOptionOrEnvironment(options.bundleDir, "--bundle", "ZORPA_BUNDLE_DIR")
                                .value_or(PathOption{os::Paths::bundleDir(), "the built-in bundle"});
  const std::string folder = "the bundle folder " + quoted(bundle);
  std::error_code ec;
  if (!fs::exists(bundle.path, ec)) error = folder + " does not exist";
  else if (!fs::is_directory(bundle.path, ec)) error = "the bundle " + quoted(bundle) + " is not a folder";
  else if (::access(bundle.path.c_str(), R_OK | X_OK) != 0) error = folder + " cannot be read";
  else if (const auto why = os::Bundle::whyNotBaked(bundle.path)) error = folder + " is not a baked bundle: " + *why;
  else options.bundleDir = absoluteForm(bundle.path);
  return error.empty();
}

bool resolveDataDir(ShellOptions& options, std::string& error) {
  const auto data = fromOptionOrEnvironment(options.dataDir, "--data-dir", "ZORPA_DATA_DIR")
                        .value_or(PathOption{os::Paths::dataDir(), "the default data folder"});
  std::error_code ec;
  // A new player's folder is made here.
  fs::create_directories(data.path, ec);
  if (!fs::is_directory(data.path, ec))
    error = "the data folder " + quoted(data) + " is not a folder and cannot be made";
  else if (::access(data.path.c_str(), R_OK | W_OK | X_OK) != 0)
    error = "the data folder " + quoted(data) + " cannot be written";
  else options.dataDir = absoluteForm(data.path);
  return error.empty();
}

// A touch script line is about 20 bytes: 4 MiB holds some 200,000 touches, a finger moving on every frame for
// most of an hour or a tap a second for a day. A larger file is no script anyone wrote, and is refused before it
// fills the memory.
constexpr uint64_t kTouchScriptLimit = 4 << 20;

bool resolveTouchScript(ShellOptions& options, std::string& error) {
  if (!options.touchScriptFile) return true;
  const PathOption script{*options.touchScriptFile, "--touch-script"};
  std::error_code why;
  const auto text = os::readFile(script.path, kTouchScriptLimit, why);
  if (why == os::FileError::tooLarge) {
    error = "the touch script " + quoted(script) + " is larger than the " + std::to_string(kTouchScriptLimit >> 20) +
            " MiB a touch script may hold";
    return false;
  }
  if (!text) {
    error = "the touch script " + quoted(script) + " is not a readable file: " + why.message();
    return false;
  }
  auto touches = parseTouchScript(*text, error);
  if (!touches) {
    error = "the touch script " + quoted(script) + ": " + error;
    return false;
  }
  options.touchScriptFile = absoluteForm(script.path);
  options.touchScript = std::move(*touches);
  return true;
}

// A screenshot's file is written later, in place of a regular file or as a new one; its nearest existing folder must
// take it, and it must come within the frames the run draws.
bool resolveScreenshot(Screenshot& shot, const std::optional<int>& frames, std::string& error) {
  const PathOption file{shot.file, "--screenshot-at " + std::to_string(shot.frame)};
  if (frames && shot.frame >= *frames) {
    error = "the screenshot " + quoted(file) + " would never be taken: --frames " + std::to_string(*frames) +
            " draws frames 0 to " + std::to_string(*frames - 1);
    return false;
  }
  shot.file = absoluteForm(shot.file);
  std::error_code ec;
  const fs::file_status status = fs::status(shot.file, ec);
  if (fs::is_directory(status)) {
    error = "the screenshot file " + quoted(file) + " is a folder";
    return false;
  }
  // A FIFO or a device is neither waited on nor replaced by a picture.
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    error = "the screenshot file " + quoted(file) + " is not a regular file";
    return false;
  }
  fs::path folder = shot.file.parent_path();
  while (!fs::exists(folder, ec) && folder.has_relative_path()) folder = folder.parent_path();
  if (!fs::is_directory(folder, ec) || ::access(folder.c_str(), W_OK | X_OK) != 0) {
    error =
        "the screenshot file " + quoted(file) + " cannot be written: " + folder.string() + " is not a writable folder";
    return false;
  }
  return true;
}

}  // namespace

bool resolveShellPaths(ShellOptions& options, std::string& error) {
  error.clear();
  if (!resolveBundle(options, error) || !resolveDataDir(options, error) || !resolveTouchScript(options, error))
    return false;
  for (Screenshot& shot : options.screenshots)
    if (!resolveScreenshot(shot, options.frames, error)) return false;
  return true;
}

}  // namespace shell
