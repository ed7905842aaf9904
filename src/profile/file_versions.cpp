#include "profile/file_versions.h"

#include <algorithm>
#include <string>

#include "profile/cloud_files.h"
#include "profile/document_package.h"

namespace fs = std::filesystem;

namespace {
fs::path versionsFolder(const fs::path& url) {
  return url.parent_path() / ("." + url.filename().string() + ".versions");
}
}  // namespace

std::vector<fs::path> otherVersionsOfItemAtURL(const fs::path& url) {
  std::vector<fs::path> versions;
  std::error_code ec;
  for (const auto& item : fs::directory_iterator(versionsFolder(url), ec))
    if (item.is_directory(ec) && !packageCouldNotBeRead(item.path())) versions.push_back(item.path());
  std::sort(versions.begin(), versions.end());
  return versions;
}

bool hasUnresolvedConflictVersions(const fs::path& url) { return !otherVersionsOfItemAtURL(url).empty(); }

bool addOtherVersionOfItemAtURL(const fs::path& url, const fs::path& version) {
  const fs::path folder = versionsFolder(url);
  std::error_code ec;
  fs::create_directories(folder, ec);
  // Numbered after the ones already there, so nothing is ever replaced.
  for (int number = 1; number < 10000; ++number) {
    const fs::path destination = folder / std::to_string(number);
    if (fs::exists(destination, ec)) continue;
    return moveItem(version, destination);
  }
  return false;
}

void removeOtherVersionsOfItemAtURL(const fs::path& url) {
  std::error_code ec;
  for (const auto& item : fs::directory_iterator(versionsFolder(url), ec))
    if (!packageCouldNotBeRead(item.path())) fs::remove_all(item.path(), ec);
  fs::remove(versionsFolder(url), ec);  // only once empty
}
