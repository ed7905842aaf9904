/*
 * Resolves the game's data and bundle folders and keeps both paths in one mutex-guarded state that
 * the getters and setters share. dataDir fills its path lazily from the environment and creates
 * the folder on every call; bundleDir fills lazily but creates nothing. A setter replaces the
 * cached path, so later calls use it; setting an empty path makes the next getter resolve it
 * again.
 */
#include "os/paths.h"

#include <cstdlib>
#include <mutex>

namespace os {
namespace fs = std::filesystem;
namespace {

struct PathState {
  std::mutex mutex;
  fs::path dataDir;
  fs::path bundleDir;
};

PathState& state() {
  static PathState s;
  return s;
}

fs::path fromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  // An empty variable counts as unset, so ZORPA_DATA_DIR="" falls through to the next source.
  return value && *value ? fs::path(value) : fs::path();
}

fs::path defaultDataDir() {
  if (fs::path dir = fromEnvironment("ZORPA_DATA_DIR"); !dir.empty()) return dir;
  if (fs::path xdg = fromEnvironment("XDG_DATA_HOME"); !xdg.empty()) return xdg / "zorpa";
  if (fs::path home = fromEnvironment("HOME"); !home.empty()) return home / ".local" / "share" / "zorpa";
  return fs::temp_directory_path() / "zorpa";
}

fs::path ensureFolder(const fs::path& dir) {
  std::error_code ec;
  // Errors are dropped: the path is returned whether or not the folder could be created.
  fs::create_directories(dir, ec);
  return dir;
}

}  // namespace

fs::path Paths::dataDir() {
  PathState& s = state();
  std::lock_guard lock(s.mutex);
  if (s.dataDir.empty()) s.dataDir = defaultDataDir();
  return ensureFolder(s.dataDir);
}

fs::path Paths::documentsDir() { return ensureFolder(dataDir() / "Documents"); }

fs::path Paths::bundleDir() {
  PathState& s = state();
  std::lock_guard lock(s.mutex);
  if (s.bundleDir.empty()) {
    s.bundleDir = fromEnvironment("ZORPA_BUNDLE_DIR");
#ifdef ZORPA_DEFAULT_BUNDLE_DIR
    if (s.bundleDir.empty()) s.bundleDir = ZORPA_DEFAULT_BUNDLE_DIR;
#endif
  }
  return s.bundleDir;
}

void Paths::setDataDir(const fs::path& dir) {
  std::lock_guard lock(state().mutex);
  state().dataDir = dir;
}

void Paths::setBundleDir(const fs::path& dir) {
  std::lock_guard lock(state().mutex);
  state().bundleDir = dir;
}

}  // namespace os
