/*
 * Keeps a package as named members and decodes one keyed-archived object from its member
 * "data.data" under key "data". Opening reads on the file worker, then on the main queue records
 * version and digest, stores the raw contents and drops any decoded object, so data() decodes
 * again on next use. Saving encodes on the caller's thread, writes on the worker, and only on
 * success takes the new URL, version and digest. The first member of a document that fails to
 * decode is handed to the worker once to be moved aside.
 */
#include "profile/multi_purpose_document.h"

#include "os/log.h"
#include "os/main_queue.h"
#include "os/operation_queue.h"

namespace profile {

namespace {
constexpr const char* kMemberName = "data.data";
constexpr const char* kRootKey = "data";

// Joins with "; ", e.g. {"x", "y"} gives "x; y"; an empty list gives "", which later counts as no
// problems.
std::string joined(const std::vector<std::string>& problems) {
  std::string text;
  for (const std::string& problem : problems) text += (text.empty() ? "" : "; ") + problem;
  return text;
}

}  // namespace

namespace fs = std::filesystem;

MultiPurposeDocument::MultiPurposeDocument(std::filesystem::path fileURL) : _fileURL(std::move(fileURL)) {}

// The handler runs only on a real change, so repeated Normal states after opens and saves notify
// once.
void MultiPurposeDocument::setDocumentState(uint32_t state) {
  if (state == documentState_) return;
  documentState_ = state;
  if (stateChanged_) stateChanged_();
}

void MultiPurposeDocument::openWithCompletionHandler(Completion completion) {
  // shared_from_this needs the document already owned by a shared_ptr; the capture keeps it alive
  // until the main-queue completion runs, even if the caller lets go.
  os::OperationQueue::instance().addOperation(
      [self = shared_from_this(), url = _fileURL, completion = std::move(completion)] {
        std::optional<FileWrapper> contents = readPackage(url, {kMemberName});
        FileVersion version = FileVersion::currentVersionOfItemAtURL(url);
        os::MainQueue::instance().post([self, contents = std::move(contents), version, completion]() mutable {
          // A failed read changes nothing: state, version, digest and the earlier contents stay.
          if (!contents) {
            completion(false);
            return;
          }
          self->fileVersion_ = version;
          // The digest is taken before the contents are moved into the document.
          self->contentDigest_ = digestOf(*contents);
          self->loadFromContents(std::move(*contents));
          // Setting Normal clears any Closed or SavingError bit left from before.
          self->setDocumentState(DocumentStateNormal);
          completion(true);
        });
      });
}

void MultiPurposeDocument::saveToURL(const std::filesystem::path& url, Completion completion) {
  // Encoding here, on the calling thread, snapshots the object; changes made while the write runs
  // are not in this save.
  std::optional<FileWrapper> contents = contentsForType();
  if (!contents) {
    os::logf("#Error: DocumentManager has no data to save to %s", url.c_str());
    os::MainQueue::instance().post([completion = std::move(completion)] { completion(false); });
    return;
  }
  const ContentDigest digest = digestOf(*contents);
  os::OperationQueue::instance().addOperation(
      [self = shared_from_this(), url, contents = std::move(*contents), digest, completion = std::move(completion)] {
        const bool written = writePackage(url, contents);
        FileVersion version = FileVersion::currentVersionOfItemAtURL(url);
        os::MainQueue::instance().post([self, url, written, version, digest, completion] {
          // The failure adds the SavingError bit to the current state; URL, version and digest
          // stay those of the last success.
          if (!written) {
            os::logfOnce("#Error: DocumentManager could not save %s", url.c_str());
            self->setDocumentState(self->documentState_ | DocumentStateSavingError);
            completion(false);
            return;
          }
          // Only a successful write moves the document to the URL it was saved to.
          self->_fileURL = url;
          self->fileVersion_ = version;
          self->contentDigest_ = digest;
          self->setDocumentState(DocumentStateNormal);
          completion(true);
        });
      });
}

void MultiPurposeDocument::closeWithCompletionHandler(Completion completion) {
  os::MainQueue::instance().post([self = shared_from_this(), completion = std::move(completion)] {
    // Closing only adds the Closed bit; contents, data and URL are kept, and the completion always
    // reports success.
    self->setDocumentState(self->documentState_ | DocumentStateClosed);
    completion(true);
  });
}

std::optional<FileWrapper> MultiPurposeDocument::contentsForType() const {
  if (!_data) return std::nullopt;
  FileWrapper wrappers;
  encodeObject(*_data, wrappers, kMemberName);
  return wrappers;
}

// Always true; dropping _data makes the next data() decode these contents.
bool MultiPurposeDocument::loadFromContents(FileWrapper contents) {
  _fileWrapper = std::move(contents);
  _data.reset();
  return true;
}

void MultiPurposeDocument::encodeObject(const archive::Codable& object, FileWrapper& wrappers,
                                        const std::string& preferredFilename) {
  archive::KeyedArchiver archiver;
  archiver.encodeObject(&object, kRootKey);
  // An existing member of that name is replaced.
  wrappers[preferredFilename] = archiver.finishEncoding();
}

std::shared_ptr<archive::Codable> MultiPurposeDocument::decodeObjectFromWrapperWithPreferredFilename(
    const std::string& name) {
  const std::string* bytes = nullptr;
  if (_fileWrapper) {
    if (auto member = _fileWrapper->find(name); member != _fileWrapper->end()) bytes = &member->second;
  }
  // No contents or no such member are only logged; nothing is set aside in that case.
  if (bytes == nullptr) {
    os::logf("#Error: DocumentManager cannot find file %s", name.c_str());
    return nullptr;
  }
  std::string why;
  std::unique_ptr<archive::KeyedUnarchiver> unarchiver = archive::KeyedUnarchiver::forReadingWithData(*bytes, &why);
  std::shared_ptr<archive::Codable> object =
      unarchiver ? unarchiver->decodeObject<archive::Codable>(kRootKey) : nullptr;
  const fs::path member = _fileURL / name;
  // The unarchiver's problem list replaces the reason; without an unarchiver, why keeps what its
  // creation reported.
  if (unarchiver) why = joined(unarchiver->problems());
  if (object && !why.empty()) {
    os::logf("#Error: DocumentManager read %s without the parts it could not decode (%s)", member.c_str(), why.c_str());
  }
  // Only the first failed decode of this document schedules a move; the worker gets a copy of the
  // failing bytes because the contents may be replaced before it runs.
  if (!object && !damagedMemberSetAside_) {
    // A damaged save is kept for inspection and never overwritten; the next save starts a fresh member.
    damagedMemberSetAside_ = true;
    if (why.empty()) why = "no object under its root key";
    os::OperationQueue::instance().addOperation(
        [member, bytes = *bytes, why] { moveMemberAsideIfUnchanged(member, bytes, why); });
  }
  return object;
}

std::shared_ptr<archive::Codable> MultiPurposeDocument::data() {
  // A null result leaves _data empty, so each later call decodes again.
  if (!_data && _fileWrapper) _data = decodeObjectFromWrapperWithPreferredFilename(kMemberName);
  return _data;
}

}  // namespace profile
