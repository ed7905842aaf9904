/*
 * Keeps the list of known documents (_objects) for the delegate, filled by loads, saves and
 * refreshes. File work runs on the operation queue, and loads and saves reach _objects through
 * posts to the main queue; a refresh first moves itself to the main thread. The current document's
 * state-changed handler triggers a refresh for its extension, and saveData makes each newly saved
 * document current.
 */
#include "profile/document_manager.h"

#include <algorithm>
#include <array>

#include "os/main_queue.h"
#include "os/operation_queue.h"
#include "os/paths.h"
#include "profile/file_versions.h"

namespace profile {

namespace fs = std::filesystem;

void DocumentManager::setCurrentDocument(std::shared_ptr<MultiPurposeDocument> document) {
  // Only the previous document stops being observed; other observations of the store stay.
  if (_currentDocument) _currentDocument->setStateChangedHandler(nullptr);
  _currentDocument = std::move(document);
  // The handler captures this, so the manager must outlive the document or clear the handler
  // first.
  if (_currentDocument) _currentDocument->setStateChangedHandler([this] { documentStateChanged(); });
}

void DocumentManager::documentStateChanged() {
  if (!_currentDocument) return;
  std::string extension = _currentDocument->fileURL().extension().string();
  // Drops the leading dot (".save" becomes "save"), because refresh adds it back itself.
  if (!extension.empty()) extension.erase(0, 1);
  refreshFilesWithExtension(extension);
}

fs::path DocumentManager::localRoot() {
  // Resolved once and cached; documentsDir also creates the folder.
  if (!_localRoot) _localRoot = os::Paths::documentsDir();
  return *_localRoot;
}

fs::path DocumentManager::getDocURL(const std::string& fileName) {
  // Without a container (not found yet, or gone) the local folder keeps the document rather than losing the save.
  if (iCloudOn() && _iCloudRoot) return *_iCloudRoot / "Documents" / fileName;
  return localRoot() / fileName;
}

void DocumentManager::saveData(std::shared_ptr<archive::Codable> data, const std::string& fileName,
                               std::function<void(ContentDigest written)> saved) {
  // The URL is fixed when the save starts, so changing the container later does not move this
  // save.
  const fs::path url = getDocURL(fileName);
  auto document = std::make_shared<MultiPurposeDocument>(url);
  document->setData(std::move(data));
  // Capturing document keeps it alive until the save completes.
  document->saveToURL(url, [this, document, saved = std::move(saved)](bool success) {
    if (!success) return;
    const fs::path savedURL = document->fileURL();
    const uint32_t state = document->documentState();
    const FileVersion version = document->fileVersion();
    // saved runs before the document becomes current and before its entry is recorded.
    if (saved) saved(document->contentDigest());
    setCurrentDocument(document);
    // The entry is updated on the main queue with values copied here, not read from the document
    // later.
    os::MainQueue::instance().post(
        [this, savedURL, state, version] { addOrUpdateEntryWithURL(savedURL, state, version); });
  });
}

void DocumentManager::loadDocAtURL(const fs::path& url) {
  auto document = std::make_shared<MultiPurposeDocument>(url);
  document->openWithCompletionHandler([this, document](bool success) {
    if (!success) return;
    const fs::path openedURL = document->fileURL();
    const uint32_t state = document->documentState();
    const FileVersion version = document->fileVersion();
    document->closeWithCompletionHandler([this, openedURL, state, version](bool) {
      // A package with other versions waiting is in conflict (see file_versions.h); looking is file work.
      os::OperationQueue::instance().addOperation([this, openedURL, state, version] {
        adoptConflictCopiesOfItemAtURL(openedURL);
        // For example, a Normal state with versions still waiting becomes Normal | InConflict.
        const uint32_t seen = hasUnresolvedConflictVersions(openedURL) ? state | DocumentStateInConflict : state;
        os::MainQueue::instance().post(
            [this, openedURL, seen, version] { addOrUpdateEntryWithURL(openedURL, seen, version); });
      });
    });
  });
}

void DocumentManager::loadDataAtURL(const fs::path& url) {
  auto document = std::make_shared<MultiPurposeDocument>(url);
  document->openWithCompletionHandler([this, document](bool success) {
    if (!success) return;
    const fs::path openedURL = document->fileURL();
    const ContentDigest contents = document->contentDigest();
    // The delegate decides from the URL and digest whether it wants the contents; data is taken
    // before close, and only when wanted.
    const bool wanted = _delegate && _delegate->wantsData(openedURL, contents);
    std::shared_ptr<archive::Codable> data = wanted ? document->data() : nullptr;
    document->closeWithCompletionHandler([this, wanted, data, openedURL, contents](bool) {
      // foundData is called only after the document has closed.
      if (wanted) _delegate->foundData(data, openedURL, contents);
    });
  });
}

void DocumentManager::loadLocalFilesWithExtension(const std::string& extension) {
  // The root is resolved now, on the caller's thread. wanted keeps the dot because path::extension
  // returns it with one.
  os::OperationQueue::instance().addOperation([this, root = localRoot(), wanted = "." + extension] {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& item : fs::directory_iterator(root, ec))
      if (item.path().extension() == wanted) found.push_back(item.path());
    std::sort(found.begin(), found.end());
    // Sorted, so the loads start in name order.
    for (const fs::path& url : found) loadDocAtURL(url);
  });
}

void DocumentManager::refreshFilesWithExtension(const std::string& extension) {
  // Everything below touches _objects and delegate state, so it runs only on the main thread.
  if (!os::MainQueue::instance().isMainThread()) {
    os::MainQueue::instance().post([this, extension] { refreshFilesWithExtension(extension); });
    return;
  }
  _currentExtension = extension;
  _iCloudURLsReady = false;
  _iCloudURLs.clear();
  _objects.clear();
  // File-change notifications stay off until the container choice is applied.
  if (_delegate) _delegate->disableFileChanges();
  initializeiCloudAccessWithCompletion([this, extension](bool available) {
    applyiCloudChoice(available);
    // Local files are loaded here only when cloud storage is off.
    if (!iCloudOn()) loadLocalFilesWithExtension(extension);
    if (_delegate) {
      _delegate->enableFileChanges();
      // documentsUpdated fires now, before the local loads finish; each load fires it again as its
      // entry arrives.
      _delegate->documentsUpdated();
    }
  });
}

int32_t DocumentManager::indexOfEntryWithFileURL(const fs::path& url) const {
  // Linear search comparing whole paths; -1 when absent.
  for (size_t i = 0; i < _objects.size(); ++i)
    if (_objects[i]->fileURL == url) return static_cast<int32_t>(i);
  return -1;
}

void DocumentManager::addOrUpdateEntryWithURL(const fs::path& url, uint32_t state, FileVersion version) {
  const int32_t index = indexOfEntryWithFileURL(url);
  if (index < 0) {
    _objects.push_back(std::make_shared<DocumentEntry>(url, state, version));
  } else {
    // An existing entry keeps its place; only its state and version change.
    _objects[index]->state = state;
    _objects[index]->version = version;
  }
  if (_delegate) _delegate->documentsUpdated();
}

void DocumentManager::removeEntryWithURL(const fs::path& url) {
  const int32_t index = indexOfEntryWithFileURL(url);
  if (index < 0) return;
  _objects.erase(_objects.begin() + index);
  if (_delegate) _delegate->documentsUpdated();
}

bool DocumentManager::docNameExistsInObjects(const std::string& fileName) const {
  // Compares file names only, so the same name in the local folder and in the container counts as
  // taken.
  return std::any_of(_objects.begin(), _objects.end(),
                     [&](const auto& entry) { return entry->fileURL.filename() == fileName; });
}

std::string DocumentManager::stringForState(uint32_t state) {
  // Normal is matched as a whole value before the bit names are joined. For example, Closed |
  // InConflict gives "Closed, In Conflict". Bits not in the table are skipped, so a state with
  // only such bits gives "".
  if (state == DocumentStateNormal) return "Normal";
  static constexpr std::array<std::pair<uint32_t, const char*>, 4> names{{
      {DocumentStateClosed, "Closed"},
      {DocumentStateInConflict, "In Conflict"},
      {DocumentStateSavingError, "Saving error"},
      {DocumentStateEditingDisabled, "Editing disabled"},
  }};
  std::string text;
  for (const auto& [bit, name] : names) {
    if ((state & bit) == 0) continue;
    if (!text.empty()) text += ", ";
    text += name;
  }
  return text;
}

}  // namespace profile
