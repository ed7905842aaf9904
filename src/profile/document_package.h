#pragma once
// Document packages on disk: a folder whose members are regular files. File work only; call it off the main thread.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace profile {

// A package's members by name.
using FileWrapper = std::map<std::string, std::string>;

// A digest of package contents: equal contents have equal digests, and different contents practically never share
// one. Unlike a modification time it tells two writes apart however close together they were.
using ContentDigest = uint64_t;
ContentDigest digestOf(const FileWrapper& contents);

// Writes every member atomically into the package folder, creating the folder when it is missing, so a crash at
// any moment leaves each member either as it was or as written, whole. Something other than a folder in the
// package's place is moved aside first, never overwritten. False (logged) when a member could not be written.
bool writePackage(const std::filesystem::path& url, const FileWrapper& members);

// Reads the named members of the package; nothing when there is no package folder at the URL (something else in its
// place is moved aside). A member that is not a regular file of a plausible size is logged, moved aside and left
// out; a missing member is just left out. A member that is there but cannot be read (permission, an I/O error) may
// hold good data: the read fails, naming it once, and the package is left untouched; writePackage then refuses it
// for as long as the process runs.
std::optional<FileWrapper> readPackage(const std::filesystem::path& url, const std::vector<std::string>& memberNames);
// Whether a read of the package at the URL met a member that could not be read.
bool packageCouldNotBeRead(const std::filesystem::path& url);

// Moves a member that could not be decoded (`why`) aside when it still holds the given bytes, and logs one line
// either way (checked and moved on the calling thread).
void moveMemberAsideIfUnchanged(const std::filesystem::path& member, const std::string& bytes, const std::string& why);

}  // namespace profile
