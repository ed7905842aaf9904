#pragma once
// Where the game reads its bundle and keeps its data (Documents, user defaults, local stores, logs).
#include <filesystem>

namespace os {

class Paths {
 public:
  // The data folder: the override if set, else $ZORPA_DATA_DIR, else $XDG_DATA_HOME/zorpa,
  // else ~/.local/share/zorpa. Created on first use.
  static std::filesystem::path dataDir();
  static std::filesystem::path documentsDir();  // dataDir()/Documents, created on first use
  // The bundle root: the override if set, else $ZORPA_BUNDLE_DIR, else the bundle baked by the build.
  static std::filesystem::path bundleDir();

  static void setDataDir(const std::filesystem::path& dir);
  static void setBundleDir(const std::filesystem::path& dir);
};

}  // namespace os
