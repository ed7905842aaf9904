#pragma once
// Other versions of a document package, as the folder-backed cloud container keeps them. Whoever finds two edits of
// a package (a sync tool, a test, or the move of a local document onto a name the container already has) keeps the
// current one in place and puts each other version, as a package of its own, into the hidden folder
// ".<file name>.versions" beside it (any version folder names; listed in name order). While that folder holds a
// version the document is in conflict; resolving it removes the folder. Hidden names are never listed by the
// container query, so versions never show up as documents. A version that could not be read (document_package.h)
// is left out and left in place. File work: call these off the main thread.
//
// Folder-sync tools keep an edit they could not apply as a conflict copy beside the file, under a name of their
// own: "zorpa (Ann's conflicted copy 2026-12-12).ktz" or "zorpa.sync-conflict-20261212-215300-ABCDEFG.ktz" beside
// the package, and "data (conflicted copy ...).data" or "data.sync-conflict-....data" beside a member inside it.
// Adopting them moves each into the versions folder as a version of the package, so the merge takes them in.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace profile {

// The name of the file that a conflict copy of that name was made from; nothing when it is not a conflict copy.
std::optional<std::string> originalNameOfConflictCopy(const std::string& name);
// Moves the conflict copies of the package at the URL, and of its members, into its versions folder.
void adoptConflictCopiesOfItemAtURL(const std::filesystem::path& url);
// Whether conflict copies of the package or of its members wait to be adopted.
bool hasConflictCopies(const std::filesystem::path& url);

// The other versions of the package at the URL, in name order; none when there are none.
std::vector<std::filesystem::path> otherVersionsOfItemAtURL(const std::filesystem::path& url);
bool hasUnresolvedConflictVersions(const std::filesystem::path& url);
// Moves the package at `version` in as another version of the package at the URL. False when the move failed.
bool addOtherVersionOfItemAtURL(const std::filesystem::path& url, const std::filesystem::path& version);
// Removes every other version but those that could not be read: the conflict is resolved. Errors are ignored.
void removeOtherVersionsOfItemAtURL(const std::filesystem::path& url);

}  // namespace profile
