#pragma once
// File work of the folder-backed cloud container: what the container query lists, and the moves and copies of
// documents between the local Documents folder and the container. Neither ever replaces an existing item: a name
// already taken fails the transfer and the source stays where it was. Call these off the main thread.
#include <filesystem>
#include <string>
#include <vector>

#include "profile/document_state.h"

namespace profile {

// A document the container query found: where it is, its version and whether it is in conflict (other versions, or
// conflict copies waiting to be adopted).
struct FoundDocument {
  std::filesystem::path url;
  FileVersion version;
  bool inConflict = false;
  bool operator==(const FoundDocument&) const = default;
};

// The documents in the folder whose names match "*.<extension>", in name order; hidden items (names starting
// with ".") and the conflict copies that folder-sync tools leave (see file_versions.h) are left out.
std::vector<FoundDocument> documentsMatchingExtension(const std::filesystem::path& folder,
                                                      const std::string& extension);
// Moves the item (a document package or any file) to the destination, creating its folder; across file systems it
// is copied whole, then the source is removed. False when the destination exists or the move failed.
bool moveItem(const std::filesystem::path& item, const std::filesystem::path& destination);
// Copies the item whole to the destination, which appears only once complete. False when the destination exists or
// the copy failed.
bool copyItem(const std::filesystem::path& item, const std::filesystem::path& destination);

}  // namespace profile
