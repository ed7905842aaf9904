#pragma once
// What the document store reports to its one delegate. Every call comes on the main queue.
#include <filesystem>
#include <memory>

#include "archive/keyed_archive.h"
#include "profile/document_package.h"

namespace profile {

class DocumentManagerDelegate {
 public:
  virtual ~DocumentManagerDelegate() = default;
  // The entry list has changed: an entry was added or updated, or a refresh ended.
  virtual void documentsUpdated() = 0;
  // A document opened by loadDataAtURL has been read, contents of that digest: whether its object is wanted.
  // Decoding is not free of effects (a profile writes its achievement progress into the shared catalogue), so an
  // object that is not wanted is neither decoded nor handed over.
  virtual bool wantsData(const std::filesystem::path&, ContentDigest) { return true; }
  // A wanted document has been read and closed; `data` is its decoded object or nothing.
  virtual void foundData(std::shared_ptr<archive::Codable> data, const std::filesystem::path& fileURL,
                         ContentDigest contents) = 0;
  virtual void enableFileChanges() = 0;   // at the end of every refresh, just before documentsUpdated
  virtual void disableFileChanges() = 0;  // a refresh begins
};

}  // namespace profile
