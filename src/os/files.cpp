#include "os/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "os/log.h"

namespace os {
namespace fs = std::filesystem;

namespace {

class FileErrorCategory : public std::error_category {
 public:
  const char* name() const noexcept override { return "file"; }
  std::string message(int value) const override {
    switch (static_cast<FileError>(value)) {
      case FileError::notARegularFile:
        return "not a regular file";
      case FileError::tooLarge:
        return "too large";
      case FileError::linkLoops:
        return "a link that loops";
    }
    return "unknown file error";
  }
};

}  // namespace

const std::error_category& fileErrorCategory() {
  static const FileErrorCategory category;
  return category;
}

std::error_code make_error_code(FileError error) { return {static_cast<int>(error), fileErrorCategory()}; }

bool isDamaged(const std::error_code& error) { return error.category() == fileErrorCategory(); }

std::optional<std::string> readFile(const fs::path& path, uint64_t maxBytes) {
  std::error_code error;
  return readFile(path, maxBytes, error);
}

int openRegularFile(const fs::path& path, int flags, uint64_t& size, std::error_code& error) {
  error.clear();
  // Without O_NONBLOCK, opening a FIFO would wait for a writer (or a reader) that may never come.
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
  if (fd < 0) {
    if (errno == ELOOP) error = FileError::linkLoops;
    else if (errno == EISDIR) error = FileError::notARegularFile;  // a folder cannot be opened for writing
    else error = std::error_code(errno, std::generic_category());
    return -1;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) error = std::error_code(errno, std::generic_category());
  else if (!S_ISREG(info.st_mode)) error = FileError::notARegularFile;
  if (error) {
    ::close(fd);
    return -1;
  }
  size = static_cast<uint64_t>(info.st_size);
  return fd;
}

std::optional<std::string> readFile(const fs::path& path, uint64_t maxBytes, std::error_code& error) {
  uint64_t size = 0;
  const int fd = openRegularFile(path, O_RDONLY, size, error);
  if (fd < 0) return std::nullopt;
  if (size > maxBytes) error = FileError::tooLarge;
  std::string bytes;
  if (!error) bytes.reserve(static_cast<size_t>(size));
  char buffer[65536];
  while (!error) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      // A file that grows while it is read is held to the same limit.
      if (static_cast<uint64_t>(n) > maxBytes - bytes.size()) error = FileError::tooLarge;
      else bytes.append(buffer, static_cast<size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      error = std::error_code(errno, std::generic_category());
    }
  }
  ::close(fd);
  if (error) return std::nullopt;
  return bytes;
}

namespace {

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

fs::path folderOf(const fs::path& path) { return path.has_parent_path() ? path.parent_path() : fs::path("."); }

// The end of a temporary's name that mkstemp replaces with letters and digits.
constexpr std::string_view kUniqueTemplate = "XXXXXX";

bool isLetterOrDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The name a temporary of writeFileAtomically was made for: "<name>" of ".<name>.XXXXXX"; nothing for any other.
std::optional<std::string_view> targetOfTemporary(std::string_view name) {
  const size_t unique = kUniqueTemplate.size();
  if (name.size() < unique + 3 || name.front() != '.' || name[name.size() - unique - 1] != '.') return std::nullopt;
  if (!std::ranges::all_of(name.substr(name.size() - unique), isLetterOrDigit)) return std::nullopt;
  return name.substr(1, name.size() - unique - 2);
}

void syncFolder(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool writeFileAtomically(const fs::path& path, std::string_view bytes) {
  std::error_code error;
  if (writeFileAtomically(path, bytes, error)) return true;
  logfOnce("#Error: cannot write %s: %s", path.c_str(), error.message().c_str());
  return false;
}

bool writeFileAtomically(const fs::path& path, std::string_view bytes, std::error_code& error) {
  error.clear();
  const fs::path folder = folderOf(path);
  fs::create_directories(folder, error);
  std::string temp = (folder / ("." + path.filename().string() + "." + std::string(kUniqueTemplate))).string();
  int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    error = std::error_code(errno, std::generic_category());
    return false;
  }
  bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok && ::rename(temp.c_str(), path.c_str()) == 0) {
    syncFolder(folder);
    error.clear();
    return true;
  }
  error = std::error_code(errno, std::generic_category());
  ::unlink(temp.c_str());
  return false;
}

void removeLeftoverTemporaries(const fs::path& folder, const std::function<bool(std::string_view name)>& writtenHere) {
  std::error_code ec;
  // Stepped with an error code: a folder that cannot be listed further ends the search instead of throwing.
  for (fs::directory_iterator item(folder, ec); !ec && item != fs::directory_iterator(); item.increment(ec)) {
    const std::string name = item->path().filename().string();
    const auto target = targetOfTemporary(name);
    std::error_code removal;
    // mkstemp makes regular files: a link or a folder of such a name is someone else's, and is not followed.
    if (target && writtenHere(*target) && item->symlink_status(removal).type() == fs::file_type::regular)
      fs::remove(item->path(), removal);
  }
}

void removeLeftoverTemporaries(const fs::path& path) {
  const std::string name = path.filename().string();
  removeLeftoverTemporaries(folderOf(path), [&](std::string_view target) { return target == name; });
}

std::optional<fs::path> moveAside(const fs::path& path) {
  for (int n = 1; n < 10000; ++n) {
    fs::path target = path;
    target += ".damaged-" + std::to_string(n);
    std::error_code ec;
    if (fs::exists(target, ec) || fs::is_symlink(target, ec)) continue;
    // A hard link never replaces an existing target, so a file moved aside earlier is never overwritten.
    if (::link(path.c_str(), target.c_str()) == 0) {
      ::unlink(path.c_str());
      syncFolder(path.parent_path());
      return target;
    }
    if (errno == EEXIST) continue;
    // Folders and file systems without hard links: fall back to a rename into the free name.
    fs::rename(path, target, ec);
    if (!ec) return target;
    logfOnce("#Error: cannot move %s aside: %s", path.c_str(), ec.message().c_str());
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace os
