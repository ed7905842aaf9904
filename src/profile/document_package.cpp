#include "profile/document_package.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/files.h"
#include "platform/keyed_archive.h"
#include "platform/log.h"

namespace fs = std::filesystem;

namespace {

void syncFolder(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

void setAside(const fs::path& path, const char* why) {
  std::optional<fs::path> aside = platform::moveAside(path);
  platform::logf("#Error: DocumentManager cannot read %s (%s); moved to %s", path.c_str(), why,
                 aside ? aside->c_str() : "(could not move it)");
}

// Temporary files of a save that was interrupted (hidden names beside the members) are of no use to anyone.
void removeLeftoverTemporaries(const fs::path& url, const FileWrapper& members) {
  std::error_code ec;
  for (const auto& item : fs::directory_iterator(url, ec)) {
    const std::string name = item.path().filename().string();
    for (const auto& [member, bytes] : members) {
      if (name.starts_with("." + member + ".")) fs::remove(item.path(), ec);
    }
  }
}

}  // namespace

bool writePackage(const fs::path& url, const FileWrapper& members) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(url, ec)) && !fs::is_directory(url, ec)) setAside(url, "not a package folder");
  if (fs::create_directories(url, ec)) syncFolder(url.parent_path());
  if (ec) {
    platform::logf("#Error: DocumentManager cannot create %s: %s", url.c_str(), ec.message().c_str());
    return false;
  }
  removeLeftoverTemporaries(url, members);
  bool written = true;
  for (const auto& [name, bytes] : members) written = platform::writeFileAtomically(url / name, bytes) && written;
  return written;
}

std::optional<FileWrapper> readPackage(const fs::path& url, const std::vector<std::string>& memberNames) {
  std::error_code ec;
  const fs::file_status status = fs::status(url, ec);
  if (!fs::exists(status)) return std::nullopt;
  if (!fs::is_directory(status)) {
    setAside(url, "not a package folder");
    return std::nullopt;
  }
  FileWrapper members;
  for (const std::string& name : memberNames) {
    const fs::path member = url / name;
    const fs::file_status memberStatus = fs::symlink_status(member, ec);
    if (!fs::exists(memberStatus)) continue;
    if (!fs::is_regular_file(fs::status(member, ec))) {
      setAside(member, "not a regular file");
      continue;
    }
    if (fs::file_size(member, ec) > platform::KeyedUnarchiver::kMaximumArchiveSize) {
      setAside(member, "too large");
      continue;
    }
    std::optional<std::string> bytes = platform::readFile(member);
    if (!bytes) {
      setAside(member, "unreadable");
      continue;
    }
    members.emplace(name, std::move(*bytes));
  }
  return members;
}

void moveMemberAsideIfUnchanged(const fs::path& member, const std::string& bytes) {
  if (platform::readFile(member) == bytes) setAside(member, "not a readable archive");
}
