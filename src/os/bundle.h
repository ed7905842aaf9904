#pragma once
// Finds files in the bundle. Device-specific files carry the device's suffix before the first dot of the
// file name ("layers-hd.plist"); a missing suffixed file falls back to the plain one, never to another suffix.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace os {

class Bundle {
 public:
  // The full path of a bundle file given relative to the bundle root ("XML/data.xml"), or nothing.
  static std::optional<std::filesystem::path> pathFor(const std::string& relative);
  // As pathFor, but first tries the current device's suffixed name.
  static std::optional<std::filesystem::path> devicePathFor(const std::string& relative);
  // Inserts a suffix before the first dot of the file-name part: ("Atlases/a.pvr.ccz", "-hd") ->
  // "Atlases/a-hd.pvr.ccz".
  static std::string withSuffix(const std::string& relative, const std::string& suffix);
  // The names of the regular files in a bundle folder, sorted; empty when the folder is missing.
  static std::vector<std::string> filesIn(const std::string& folder);

  // The build writes a manifest at a baked bundle's root: the line kManifestHeading, then every file of the
  // bundle relative to its root, one a line. What keeps a folder from being such a bundle, in a few words
  // ("it has no manifest.txt"), or nothing when it is one with every file it names.
  static constexpr const char* kManifest = "manifest.txt";
  static constexpr const char* kManifestHeading = "zorpa bundle 1";
  static std::optional<std::string> whyNotBaked(const std::filesystem::path& folder);
};

}  // namespace os
