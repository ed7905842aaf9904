#include "profile/document_state.h"

#include <algorithm>

namespace profile {

FileVersion FileVersion::currentVersionOfItemAtURL(const std::filesystem::path& url) {
  std::error_code ec;
  FileVersion version;
  version.modificationDate = std::filesystem::last_write_time(url, ec);
  if (ec) return FileVersion{};
  // A member written in place leaves its package folder's time as it was.
  for (const auto& member : std::filesystem::directory_iterator(url, ec)) {
    std::error_code memberError;
    const auto written = member.last_write_time(memberError);
    if (!memberError) version.modificationDate = std::max(version.modificationDate, written);
  }
  return version;
}

}  // namespace profile
