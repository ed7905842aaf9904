#pragma once
// One known document of the store: where its package lies, its state bits and file version when last seen.
#include <cstdint>
#include <filesystem>
#include <string>

#include "profile/document_state.h"

namespace profile {

class DocumentEntry {
 public:
  DocumentEntry(std::filesystem::path fileURL, uint32_t state, FileVersion version)
      : fileURL(std::move(fileURL)), state(state), version(version) {}

  std::filesystem::path fileURL;
  uint32_t state;  // DocumentState bits
  FileVersion version;

  // The file name without its extension.
  std::string description() const { return fileURL.stem().string(); }
};

}  // namespace profile
