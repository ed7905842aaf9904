#pragma once
// A document package holding one keyed-archivable object in its member "data.data", under the archive key "data".
// Opening and saving read and write the package on the file worker; completions come back on the main queue.
// The object is encoded on the caller's thread when a save starts (a snapshot) and decoded on demand by data().
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "archive/keyed_archive.h"
#include "profile/document_package.h"
#include "profile/document_state.h"

namespace profile {

class MultiPurposeDocument : public std::enable_shared_from_this<MultiPurposeDocument> {
 public:
  using Completion = std::function<void(bool success)>;

  explicit MultiPurposeDocument(std::filesystem::path fileURL);

  const std::filesystem::path& fileURL() const { return _fileURL; }
  uint32_t documentState() const { return documentState_; }
  // The version of the package as last read or written here.
  FileVersion fileVersion() const { return fileVersion_; }
  // The digest of the package contents as last read or written here.
  ContentDigest contentDigest() const { return contentDigest_; }
  // Called on the main queue whenever documentState changes (the store observes its current document).
  void setStateChangedHandler(std::function<void()> handler) { stateChanged_ = std::move(handler); }

  // Reads the package. Fails when there is no package at the URL.
  void openWithCompletionHandler(Completion completion);
  // Writes the package at the URL, creating or replacing it. Fails when there is no data or the write failed.
  void saveToURL(const std::filesystem::path& url, Completion completion);
  void closeWithCompletionHandler(Completion completion);

  // The package contents for the data; nothing when there is no data.
  std::optional<FileWrapper> contentsForType() const;
  // Keeps the read contents and forgets any decoded data.
  bool loadFromContents(FileWrapper contents);
  static void encodeObject(const archive::Codable& object, FileWrapper& wrappers, const std::string& preferredFilename);
  // The object archived in the named member; nothing (logged) when the member is missing or unreadable.
  std::shared_ptr<archive::Codable> decodeObjectFromWrapperWithPreferredFilename(const std::string& name);

  // The document's object: as set, or decoded from the read contents on first use (a failed decode is tried again).
  std::shared_ptr<archive::Codable> data();
  void setData(std::shared_ptr<archive::Codable> data) { _data = std::move(data); }

  // The file name without its extension.
  std::string description() const { return _fileURL.stem().string(); }

 private:
  void setDocumentState(uint32_t state);

  std::filesystem::path _fileURL;
  uint32_t documentState_ = DocumentStateClosed;
  FileVersion fileVersion_;
  ContentDigest contentDigest_ = 0;
  std::shared_ptr<archive::Codable> _data;
  std::optional<FileWrapper> _fileWrapper;
  bool damagedMemberSetAside_ = false;
  std::function<void()> stateChanged_;
};

}  // namespace profile
