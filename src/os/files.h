#pragma once
// File helpers that never lose data: atomic replacement and moving a damaged file out of the way.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Reads a whole file; nothing when it cannot be opened or read.
std::optional<std::string> readFile(const std::filesystem::path& path);
// The same, telling why it could not: `error` is no_such_file_or_directory for a file that is not there, and
// anything else (permission denied, an I/O error, a folder in its place) for one that is there but cannot be read.
std::optional<std::string> readFile(const std::filesystem::path& path, std::error_code& error);

// Writes to a temporary file beside the target, flushes it to disk, renames it over the target and syncs the
// folder, so a crash at any moment leaves either the old or the new content, whole. Creates missing folders.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Renames a damaged file to "<name>.damaged-N" with the first free N, so it is kept and never overwritten.
// Returns the new path, or nothing when the move failed.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& path);

}  // namespace platform
