/*
 * Resolves names against the bundle folder and checks baked bundles against their manifests.
 * pathFor is the one existence check. devicePathFor tries the device-suffixed name from
 * withSuffix, then the plain one. whyNotBaked reads the manifest through readFile and reports the
 * first problem it meets.
 */
#include "os/bundle.h"

#include <algorithm>
#include <sstream>

#include "os/device.h"
#include "os/files.h"
#include "os/paths.h"

namespace os {
namespace fs = std::filesystem;

std::optional<fs::path> Bundle::pathFor(const std::string& relative) {
  if (relative.empty()) return std::nullopt;
  // An absolute path is used as given rather than joined to bundleDir.
  fs::path full = fs::path(relative).is_absolute() ? fs::path(relative) : Paths::bundleDir() / relative;
  std::error_code ec;
  // With the error-code overload, a failed check means not found instead of an exception; folders
  // are also rejected.
  if (fs::is_regular_file(full, ec)) return full;
  return std::nullopt;
}

std::optional<fs::path> Bundle::devicePathFor(const std::string& relative) {
  const std::string suffix = currentDevice().fileSuffix();
  if (!suffix.empty()) {
    // A device with an empty suffix goes straight to the plain name.
    if (auto suffixed = pathFor(withSuffix(relative, suffix))) return suffixed;
  }
  return pathFor(relative);
}

std::string Bundle::withSuffix(const std::string& relative, const std::string& suffix) {
  // Only dots in the file-name part count: "v1.2/a" with "-hd" becomes "v1.2/a-hd".
  const size_t nameStart = relative.find_last_of('/') == std::string::npos ? 0 : relative.find_last_of('/') + 1;
  const size_t dot = relative.find('.', nameStart);
  if (dot == std::string::npos) return relative + suffix;
  return relative.substr(0, dot) + suffix + relative.substr(dot);
}

std::vector<std::string> Bundle::filesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(Paths::bundleDir() / folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec)) names.push_back(it->path().filename().string());
  }
  // Directory iteration order is not fixed, so the names are sorted to give a stable list.
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<std::string> Bundle::whyNotBaked(const fs::path& folder) {
  const std::optional<std::string> manifest = readFile(folder / kManifest);
  if (!manifest) return std::string("it has no ") + kManifest;
  std::istringstream lines(*manifest);
  std::string line;
  // The first line must equal the heading exactly; a trailing carriage return makes it differ.
  if (!std::getline(lines, line) || line != kManifestHeading)
    return std::string("its ") + kManifest + " does not begin with \"" + kManifestHeading + "\"";
  std::error_code ec;
  while (std::getline(lines, line)) {
    // Blank lines are skipped, and the first named file that is missing ends the check.
    if (!line.empty() && !fs::is_regular_file(folder / line, ec))
      return "it lacks " + line + ", which its " + kManifest + " names";
  }
  return std::nullopt;
}

}  // namespace os
