#pragma once
// File helpers that never lose data: atomic replacement and moving a damaged file out of the way.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace os {

// Why a file was not read although it is there and could be: it is damaged, not merely unreadable.
enum class FileError { notARegularFile = 1, tooLarge, linkLoops };
const std::error_category& fileErrorCategory();
std::error_code make_error_code(FileError error);
// Whether the error says the file is not one that could hold what was asked for (see FileError); such a file is
// set aside or ignored, while one that merely could not be read (permission, I/O) may hold good data.
bool isDamaged(const std::error_code& error);

inline constexpr uint64_t kAnySize = std::numeric_limits<uint64_t>::max();

// Opens a regular file with the open(2) flags given (O_CREAT among them, or not) and puts its size in `size`; -1
// when it cannot be opened or is none: a folder, a FIFO, a device (nothing waits on them) or a link that loops
// give a FileError in `error`, anything else the system's error. Links are followed.
int openRegularFile(const std::filesystem::path& path, int flags, uint64_t& size, std::error_code& error);

// Reads a whole regular file of at most `maxBytes`; nothing when it cannot be opened or read, is no regular file
// (a folder, a FIFO, a device: nothing waits on them) or is larger. Links are followed.
std::optional<std::string> readFile(const std::filesystem::path& path, uint64_t maxBytes = kAnySize);
// The same, telling why it could not: `error` is no_such_file_or_directory for a file that is not there, a
// FileError for one that is no regular file, a link that loops or too large, and anything else (permission denied,
// an I/O error) for one that is there but cannot be read.
std::optional<std::string> readFile(const std::filesystem::path& path, uint64_t maxBytes, std::error_code& error);

// Writes to a temporary file beside the target, flushes it to disk, renames it over the target and syncs the
// folder, so a crash at any moment leaves either the old or the new content, whole. Creates missing folders. A
// failure is logged with logOnce: a full disk fails every write alike.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);
// The same without a log line: false with the reason in `error`, for a caller that reports it in its own words.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::error_code& error);

// Renames a damaged file to "<name>.damaged-N" with the first free N, so it is kept and never overwritten.
// Returns the new path, or nothing when the move failed.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& path);

// Removes the temporaries that interrupted writes left in `folder`: regular files named ".<name>.XXXXXX" (the
// template writeFileAtomically gives mkstemp, which fills in six letters or digits) whose <name> `writtenHere`
// accepts. Nothing else there is touched: no other file, no link (nor what it points to), no folder.
void removeLeftoverTemporaries(const std::filesystem::path& folder,
                               const std::function<bool(std::string_view name)>& writtenHere);
// The same for the writes to one file: the temporaries beside `path` made for its name.
void removeLeftoverTemporaries(const std::filesystem::path& path);

}  // namespace os

template <>
struct std::is_error_code_enum<os::FileError> : std::true_type {};
