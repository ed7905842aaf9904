#pragma once
// The document store: knows the document packages of one extension in the local Documents folder, saves and opens
// them through MultiPurposeDocument, keeps an entry per package and reports to its delegate. File work runs on the
// file worker; the entry list changes, and the delegate is called, on the main queue only.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/keyed_archive.h"
#include "platform/service.h"
#include "profile/document_entry.h"
#include "profile/document_manager_delegate.h"
#include "profile/multi_purpose_document.h"

class DocumentManager : public platform::Service<DocumentManager> {
 public:
  // Not owned: the delegate is a service that lives as long as the process.
  void setDelegate(DocumentManagerDelegate* delegate) { delegate_ = delegate; }

  // The entries, in the order they were added. Main thread only.
  const std::vector<std::shared_ptr<DocumentEntry>>& objects() const { return objects_; }

  // The document saved last; the store refreshes itself whenever its state changes.
  const std::shared_ptr<MultiPurposeDocument>& currentDocument() const { return currentDocument_; }
  void setCurrentDocument(std::shared_ptr<MultiPurposeDocument> document);
  void documentStateChanged();

  std::filesystem::path localRoot();
  // Where a document of that full file name (extension included) lives.
  std::filesystem::path getDocURL(const std::string& fileName);

  // Saves the object as the package of that full file name; its entry is added or updated once the save succeeded.
  void saveData(std::shared_ptr<platform::Codable> data, const std::string& fileName);
  // Opens the package to add or update its entry.
  void loadDocAtURL(const std::filesystem::path& url);
  // Opens the package to hand its decoded object to the delegate.
  void loadDataAtURL(const std::filesystem::path& url);
  void loadLocalFilesWithExtension(const std::string& extension);
  // Rebuilds the entries of every package with the extension (without its dot). Off the main thread, the refresh is
  // posted to the main queue, so the entry list is only ever touched there.
  void refreshFilesWithExtension(const std::string& extension);

  int32_t indexOfEntryWithFileURL(const std::filesystem::path& url) const;
  void addOrUpdateEntryWithURL(const std::filesystem::path& url, uint32_t state, FileVersion version);
  // "Normal" for 0, else the names of the set bits joined by ", ".
  static std::string stringForState(uint32_t state);

  // The player's iCloud choice, kept in the user defaults.
  bool iCloudOn() const;
  void setiCloudOn(bool on);
  bool iCloudWasOn() const;
  void setiCloudWasOn(bool wasOn);
  bool iCloudPrompted() const;
  void setiCloudPrompted(bool prompted);

 private:
  friend platform::Service<DocumentManager>;
  DocumentManager() = default;

  // Looks for the cloud container on the file worker and answers on the main queue whether there is one.
  void initializeiCloudAccessWithCompletion(std::function<void(bool available)> completion);
  // The refresh's iCloud decision for the lookup's answer.
  void applyiCloudChoice(bool available);

  std::optional<std::filesystem::path> localRoot_;
  std::shared_ptr<MultiPurposeDocument> currentDocument_;
  std::vector<std::shared_ptr<DocumentEntry>> objects_;
  DocumentManagerDelegate* delegate_ = nullptr;
  std::optional<std::filesystem::path> iCloudRoot_;
  std::string currentExtension_;
};
