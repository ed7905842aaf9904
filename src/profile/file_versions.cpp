#include "profile/file_versions.h"

#include <algorithm>
#include <string>

#include "profile/cloud_files.h"
#include "profile/document_package.h"

namespace profile {

namespace fs = std::filesystem;

namespace {
fs::path versionsFolder(const fs::path& url) {
  return url.parent_path() / ("." + url.filename().string() + ".versions");
}

// The items in the folder that are conflict copies of the one named `original`.
std::vector<fs::path> conflictCopiesOf(const fs::path& folder, const std::string& original) {
  std::vector<fs::path> copies;
  std::error_code ec;
  for (const auto& item : fs::directory_iterator(folder, ec))
    if (originalNameOfConflictCopy(item.path().filename().string()) == original) copies.push_back(item.path());
  std::sort(copies.begin(), copies.end());
  return copies;
}

// The conflict copies of the package's members, each with the member it is a copy of.
std::vector<std::pair<fs::path, fs::path>> memberConflictCopies(const fs::path& url) {
  std::vector<std::pair<fs::path, fs::path>> copies;
  std::error_code ec;
  for (const auto& item : fs::directory_iterator(url, ec)) {
    if (!item.is_regular_file(ec) || originalNameOfConflictCopy(item.path().filename().string())) continue;
    for (fs::path& copy : conflictCopiesOf(url, item.path().filename().string()))
      copies.emplace_back(item.path(), std::move(copy));
  }
  return copies;
}

}  // namespace

std::optional<std::string> originalNameOfConflictCopy(const std::string& name) {
  // "<stem>.sync-conflict-<date>-<time>-<device><extension>"
  constexpr std::string_view kSyncConflict = ".sync-conflict-";
  if (const size_t marker = name.find(kSyncConflict); marker != std::string::npos && marker > 0) {
    const size_t extension = name.find('.', marker + kSyncConflict.size());
    return name.substr(0, marker) + (extension == std::string::npos ? "" : name.substr(extension));
  }
  // "<stem> (<who>conflicted copy<when>)<extension>"
  const size_t close = name.rfind(')');
  const size_t open = close == std::string::npos ? std::string::npos : name.rfind(" (", close);
  if (open == std::string::npos || open == 0) return std::nullopt;
  if (name.substr(open, close - open).find("conflicted copy") == std::string::npos) return std::nullopt;
  const std::string extension = name.substr(close + 1);
  if (!extension.empty() && extension.front() != '.') return std::nullopt;
  return name.substr(0, open) + extension;
}

void adoptConflictCopiesOfItemAtURL(const fs::path& url) {
  for (const fs::path& copy : conflictCopiesOf(url.parent_path(), url.filename().string()))
    addOtherVersionOfItemAtURL(url, copy);
  // A copy of a member becomes a version whose package holds it under the member's own name.
  std::error_code ec;
  for (const auto& [member, copy] : memberConflictCopies(url)) {
    const fs::path staging = url.parent_path() / ("." + copy.filename().string() + ".adopting");
    if (fs::exists(staging, ec)) continue;  // left by an interrupted run: kept as it is
    if (moveItem(copy, staging / member.filename()) && !addOtherVersionOfItemAtURL(url, staging))
      moveItem(staging / member.filename(), copy);  // put back rather than lose it
    fs::remove(staging, ec);                        // only once empty
  }
}

bool hasConflictCopies(const fs::path& url) {
  return !conflictCopiesOf(url.parent_path(), url.filename().string()).empty() || !memberConflictCopies(url).empty();
}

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

}  // namespace profile
