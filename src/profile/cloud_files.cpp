/*
 * Lists the documents in a container folder and moves or copies items into it, never overwriting.
 * The listing filters by name, then asks the version functions for each document's version and
 * conflict state. moveItem tries a rename and, if that fails, falls back to copyItem followed by
 * removing the source.
 */
#include "profile/cloud_files.h"

#include <fnmatch.h>

#include <algorithm>

#include "profile/file_versions.h"

namespace profile {

namespace fs = std::filesystem;

std::vector<FoundDocument> documentsMatchingExtension(const fs::path& folder, const std::string& extension) {
  const std::string pattern = "*." + extension;
  std::vector<fs::path> urls;
  std::error_code ec;
  // An unreadable folder sets ec and gives an empty list instead of throwing.
  for (const auto& item : fs::directory_iterator(folder, ec)) {
    const std::string name = item.path().filename().string();
    if (name.empty() || name.front() == '.' || originalNameOfConflictCopy(name)) continue;
    // FNM_PERIOD stops "*" from matching a leading dot, though hidden names were already skipped
    // above.
    if (fnmatch(pattern.c_str(), name.c_str(), FNM_PERIOD) == 0) urls.push_back(item.path());
  }
  std::sort(urls.begin(), urls.end());
  std::vector<FoundDocument> found;
  for (const fs::path& url : urls)
    found.push_back({url, FileVersion::currentVersionOfItemAtURL(url),
                     hasUnresolvedConflictVersions(url) || hasConflictCopies(url)});
  return found;
}

bool copyItem(const fs::path& item, const fs::path& destination) {
  std::error_code ec;
  if (fs::exists(destination, ec) || !fs::exists(item, ec)) return false;
  fs::create_directories(destination.parent_path(), ec);
  // Copied under a hidden name first: the query never lists a half-made copy, and a crash leaves only litter.
  const fs::path partial = destination.parent_path() / ("." + destination.filename().string() + ".partial");
  // Clears a partial copy left by an earlier attempt that failed.
  fs::remove_all(partial, ec);
  fs::copy(item, partial, fs::copy_options::recursive, ec);
  // The rename happens only after the whole copy succeeded.
  if (!ec) fs::rename(partial, destination, ec);
  if (ec) {
    fs::remove_all(partial, ec);
    return false;
  }
  return true;
}

bool moveItem(const fs::path& item, const fs::path& destination) {
  std::error_code ec;
  if (fs::exists(destination, ec) || !fs::exists(item, ec)) return false;
  fs::create_directories(destination.parent_path(), ec);
  fs::rename(item, destination, ec);
  if (!ec) return true;
  // A rename fails across file systems, for example. The copy then makes the destination, and the
  // source is removed only once the copy succeeded.
  if (!copyItem(item, destination)) return false;
  // Errors removing the source are ignored: the move still reports true, and the source may
  // remain.
  fs::remove_all(item, ec);
  return true;
}

}  // namespace profile
