#include "profile/document_package.h"

#include <fcntl.h>
#include <unistd.h>

#include <mutex>
#include <set>

#include "archive/keyed_archive.h"
#include "os/files.h"
#include "os/log.h"

namespace profile {

namespace fs = std::filesystem;

namespace {

void syncFolder(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

void setAside(const fs::path& path, const char* why) {
  std::optional<fs::path> aside = os::moveAside(path);
  os::logf("#Error: DocumentManager cannot read %s (%s); moved to %s", path.c_str(), why,
           aside ? aside->c_str() : "(could not move it)");
}

// Packages with a member that is there but could not be read: it may hold good data, so the package is left as it
// is and never written over while the game runs.
std::mutex unreadableMutex;
std::set<fs::path> unreadablePackages;

void keepUnread(const fs::path& url, const fs::path& member, const std::error_code& error) {
  {
    std::lock_guard lock(unreadableMutex);
    if (!unreadablePackages.insert(url).second) return;
  }
  os::logf("#Error: DocumentManager cannot read %s (%s); it is left as it is and not written while the game runs",
           member.c_str(), error.message().c_str());
}

}  // namespace

ContentDigest digestOf(const FileWrapper& contents) {
  // 64-bit FNV-1a over each member's name, length and bytes.
  ContentDigest digest = 0xcbf29ce484222325ull;
  auto add = [&digest](std::string_view bytes) {
    for (const char byte : bytes) digest = (digest ^ static_cast<unsigned char>(byte)) * 0x100000001b3ull;
  };
  for (const auto& [name, bytes] : contents) {
    const std::string length = std::to_string(bytes.size());
    add(name);
    add(std::string_view("\0", 1));
    add(length);
    add(std::string_view("\0", 1));
    add(bytes);
  }
  return digest;
}

bool packageCouldNotBeRead(const fs::path& url) {
  std::lock_guard lock(unreadableMutex);
  return unreadablePackages.contains(url);
}

bool writePackage(const fs::path& url, const FileWrapper& members) {
  if (packageCouldNotBeRead(url)) {
    os::logfOnce("#Error: DocumentManager does not save %s: it could not be read, and is kept as it is", url.c_str());
    return false;
  }
  std::error_code ec;
  if (fs::exists(fs::symlink_status(url, ec)) && !fs::is_directory(url, ec)) setAside(url, "not a package folder");
  if (fs::create_directories(url, ec)) syncFolder(url.parent_path());
  if (ec) {
    os::logfOnce("#Error: DocumentManager cannot create %s: %s", url.c_str(), ec.message().c_str());
    return false;
  }
  // Temporary files of a save that was interrupted are of no use to anyone.
  for (const auto& [name, bytes] : members) os::removeLeftoverTemporaries(url / name);
  bool written = true;
  for (const auto& [name, bytes] : members) written = os::writeFileAtomically(url / name, bytes) && written;
  return written;
}

std::optional<FileWrapper> readPackage(const fs::path& url, const std::vector<std::string>& memberNames) {
  std::error_code ec;
  const fs::file_status status = fs::status(url, ec);
  if (ec == std::errc::too_many_symbolic_link_levels) {
    // A link that leads back to itself holds nothing; it is kept aside and the next save starts a new package.
    setAside(url, "a link that loops");
    return std::nullopt;
  }
  if (ec && ec != std::errc::no_such_file_or_directory) {
    keepUnread(url, url, ec);
    return std::nullopt;
  }
  if (!fs::exists(status)) return std::nullopt;
  if (!fs::is_directory(status)) {
    setAside(url, "not a package folder");
    return std::nullopt;
  }
  FileWrapper members;
  for (const std::string& name : memberNames) {
    const fs::path member = url / name;
    const fs::file_status memberStatus = fs::symlink_status(member, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) {
      keepUnread(url, member, ec);
      return std::nullopt;
    }
    if (!fs::exists(memberStatus)) continue;
    // A link to nothing would read as a missing member; it is set aside like anything else that is no file.
    if (!fs::is_regular_file(fs::status(member, ec))) {
      setAside(member, "not a regular file");
      continue;
    }
    std::optional<std::string> bytes = os::readFile(member, archive::KeyedUnarchiver::kMaximumArchiveSize, ec);
    if (!bytes && os::isDamaged(ec)) {
      setAside(member, ec.message().c_str());
      continue;
    }
    if (!bytes) {
      keepUnread(url, member, ec);
      return std::nullopt;
    }
    members.emplace(name, std::move(*bytes));
  }
  return members;
}

void moveMemberAsideIfUnchanged(const fs::path& member, const std::string& bytes, const std::string& why) {
  const std::string reason = "not a readable archive: " + why;
  if (os::readFile(member, archive::KeyedUnarchiver::kMaximumArchiveSize) == bytes) {
    setAside(member, reason.c_str());
  } else {
    os::logf("#Error: DocumentManager cannot read %s (%s); it has changed since it was read and is left as it is",
             member.c_str(), reason.c_str());
  }
}

}  // namespace profile
