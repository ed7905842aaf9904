#include "os/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "os/log.h"

namespace platform {
namespace fs = std::filesystem;

std::optional<std::string> readFile(const fs::path& path) {
  std::error_code error;
  return readFile(path, error);
}

std::optional<std::string> readFile(const fs::path& path, std::error_code& error) {
  error.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = std::error_code(errno, std::generic_category());
    return std::nullopt;
  }
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      bytes.append(buffer, static_cast<size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      error = std::error_code(errno, std::generic_category());
      break;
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

void syncFolder(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool writeFileAtomically(const fs::path& path, std::string_view bytes) {
  std::error_code ec;
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  fs::create_directories(folder, ec);
  std::string temp = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
  int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    logf("#Error: cannot create a temporary file for %s: %s", path.c_str(), std::strerror(errno));
    return false;
  }
  bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok && ::rename(temp.c_str(), path.c_str()) == 0) {
    syncFolder(folder);
    return true;
  }
  logf("#Error: cannot write %s: %s", path.c_str(), std::strerror(errno));
  ::unlink(temp.c_str());
  return false;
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
    logf("#Error: cannot move %s aside: %s", path.c_str(), ec.message().c_str());
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace platform
