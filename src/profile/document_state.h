#pragma once
// A document's state bits and file version.
#include <cstdint>
#include <filesystem>

namespace profile {

enum DocumentState : uint32_t {
  DocumentStateNormal = 0,
  DocumentStateClosed = 1,
  DocumentStateInConflict = 2,
  DocumentStateSavingError = 4,
  DocumentStateEditingDisabled = 8,
};

// Identifies the content of a package as last read or written: the newest modification time of the package and its
// members, which every save, and every change another process makes, moves on.
struct FileVersion {
  std::filesystem::file_time_type modificationDate{};
  bool operator==(const FileVersion&) const = default;

  // The current version of the package at the URL; a default version when it cannot be read.
  static FileVersion currentVersionOfItemAtURL(const std::filesystem::path& url);
};

}  // namespace profile
