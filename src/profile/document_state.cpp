#include "profile/document_state.h"

FileVersion FileVersion::currentVersionOfItemAtURL(const std::filesystem::path& url) {
  std::error_code ec;
  FileVersion version;
  version.modificationDate = std::filesystem::last_write_time(url, ec);
  return ec ? FileVersion{} : version;
}
