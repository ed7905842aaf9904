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

#include "archive/keyed_archive.h"
#include "os/folder_watcher.h"
#include "os/service.h"
#include "profile/cloud_files.h"
#include "profile/document_entry.h"
#include "profile/document_manager_delegate.h"
#include "profile/multi_purpose_document.h"

namespace profile {

class DocumentManager : public os::Service<DocumentManager> {
 public:
  // Not owned: the delegate is a service that lives as long as the process.
  void setDelegate(DocumentManagerDelegate* delegate) { _delegate = delegate; }

  // The entries, in the order they were added. Main thread only.
  const std::vector<std::shared_ptr<DocumentEntry>>& objects() const { return _objects; }

  // The document saved last; the store refreshes itself whenever its state changes.
  const std::shared_ptr<MultiPurposeDocument>& currentDocument() const { return _currentDocument; }
  void setCurrentDocument(std::shared_ptr<MultiPurposeDocument> document);
  void documentStateChanged();

  std::filesystem::path localRoot();
  // Where a document of that full file name (extension included) lives.
  std::filesystem::path getDocURL(const std::string& fileName);

  // Saves the object as the package of that full file name. Once the save succeeded, `saved` learns the digest of
  // the contents written, and then the entry is added or updated.
  void saveData(std::shared_ptr<archive::Codable> data, const std::string& fileName,
                std::function<void(ContentDigest written)> saved = {});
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
  void removeEntryWithURL(const std::filesystem::path& url);
  // Whether some entry's file name (extension included) is the name.
  bool docNameExistsInObjects(const std::string& fileName) const;
  // "Normal" for 0, else the names of the set bits joined by ", ".
  static std::string stringForState(uint32_t state);

  // The player's iCloud choice, kept in the user defaults.
  bool iCloudOn() const;
  void setiCloudOn(bool on);
  bool iCloudWasOn() const;
  void setiCloudWasOn(bool wasOn);
  bool iCloudPrompted() const;
  void setiCloudPrompted(bool prompted);

  // The container's documents that the running query found, in name order, and whether it has reported since the
  // last refresh. Main thread only.
  const std::vector<std::filesystem::path>& iCloudURLs() const { return _iCloudURLs; }
  bool iCloudURLsReady() const { return _iCloudURLsReady; }
  bool docNameExistsIniCloudURLs(const std::string& fileName) const;
  // The container's documents may have changed: the running query scans again, and reports when what it finds is
  // not what the store knows. The query's own watch on the container calls it whenever anyone changes a file there.
  void iCloudContainerChanged();

 private:
  friend os::Service<DocumentManager>;
  DocumentManager() = default;

  // Looks for the cloud container on the file worker and answers on the main queue whether there is one.
  void initializeiCloudAccessWithCompletion(std::function<void(bool available)> completion);
  // The refresh's iCloud decision for the lookup's answer.
  void applyiCloudChoice(bool available);
  void showiCloudPrompt();
  void answeriCloudPrompt(int button);
  void answeriCloudTurnedOff(int button);

  // The container query: a scan of the container's Documents folder on the file worker, reported on the main queue,
  // at its start and after every change that its watch on the container sees.
  void startQueryForFilesWithExtension(const std::string& extension);
  void stopQuery();
  void scanQuery();
  void processiCloudFiles(uint64_t query, std::vector<FoundDocument> found);
  // Whether an update of the query finds just what the store already knows (its own saves, for one).
  bool knowsAlready(const std::vector<FoundDocument>& found) const;

  void localToiCloud();
  void localToiCloudImpl();
  void iCloudToLocal();
  void iCloudToLocalImpl();

  std::optional<std::filesystem::path> _localRoot;
  std::shared_ptr<MultiPurposeDocument> _currentDocument;
  std::vector<std::shared_ptr<DocumentEntry>> _objects;
  DocumentManagerDelegate* _delegate = nullptr;
  std::optional<std::filesystem::path> _iCloudRoot;
  bool _moveLocalToiCloud = false;
  bool _copyiCloudToLocal = false;
  // The running query (0: none) and its extension; a scan reported for an older query is dropped.
  uint64_t _query = 0;
  uint64_t lastQuery_ = 0;
  std::unique_ptr<os::FolderWatcher> queryWatch_;
  std::string queryExtension_;
  bool _iCloudURLsReady = false;
  std::vector<std::filesystem::path> _iCloudURLs;
  std::string _currentExtension;
};

}  // namespace profile
