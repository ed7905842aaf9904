// The store's iCloud choice: the container lookup, the prompts and their answers, the container query and the
// transfers between the local Documents folder and the container. The container is the folder-backed stand-in
// (services/ubiquity.h): absent by default, so every refresh takes the local path.
#include <algorithm>

#include "os/main_queue.h"
#include "os/operation_queue.h"
#include "os/user_defaults.h"
#include "profile/cloud_files.h"
#include "profile/document_manager.h"
#include "services/alert_center.h"
#include "services/ubiquity.h"

namespace profile {

namespace fs = std::filesystem;

namespace {
constexpr const char* kiCloudOn = "iCloudOn";
constexpr const char* kiCloudWasOn = "iCloudWasOn";
constexpr const char* kiCloudPrompted = "iCloudPrompted";

constexpr const char* kiCloudPromptTitle = "iCloud is Available";
constexpr const char* kiCloudPromptMessage =
    "Automatically store your documents in the cloud to keep them up-to-date across all your devices.";
constexpr const char* kiCloudPromptButtonNo = "Later";
constexpr const char* kiCloudPromptButtonYes = "Use iCloud";
constexpr const char* kiCloudUnavailableTitle = "You are not using iCloud";
constexpr const char* kiCloudUnavailableMessage =
    "Your documents were removed from this device but remain stored in iCloud.";
constexpr const char* kiCloudUnavailableButtonOK = "OK";
constexpr const char* kiCloudTurnedOffTitle = "You're Not Using iCloud";
constexpr const char* kiCloudTurnedOffMessage = "What would you like to do with the documents currently on this iPad?";
constexpr const char* kiCloudTurnedOffButtonUseiCloud = "Continue Using iCloud";
constexpr const char* kiCloudTurnedOffButtonKeepLocal = "Keep a Local Copy";
constexpr const char* kiCloudTurnedOffButtonKeepiCloudOnly = "Keep on iCloud Only";

// Button indexes: the cancel button is 0, the others follow.
constexpr int kPromptUseiCloud = 1;
constexpr int kTurnedOffContinueUsingiCloud = 0;
constexpr int kTurnedOffKeepLocalCopy = 1;
}  // namespace

bool DocumentManager::iCloudOn() const { return os::UserDefaults::instance().boolForKey(kiCloudOn); }
void DocumentManager::setiCloudOn(bool on) { os::UserDefaults::instance().setBool(kiCloudOn, on); }
bool DocumentManager::iCloudWasOn() const { return os::UserDefaults::instance().boolForKey(kiCloudWasOn); }
void DocumentManager::setiCloudWasOn(bool wasOn) { os::UserDefaults::instance().setBool(kiCloudWasOn, wasOn); }
bool DocumentManager::iCloudPrompted() const { return os::UserDefaults::instance().boolForKey(kiCloudPrompted); }
void DocumentManager::setiCloudPrompted(bool prompted) {
  os::UserDefaults::instance().setBool(kiCloudPrompted, prompted);
}

void DocumentManager::initializeiCloudAccessWithCompletion(std::function<void(bool available)> completion) {
  os::OperationQueue::instance().addOperation([this, completion = std::move(completion)] {
    std::optional<fs::path> container = services::ubiquityContainerURL();
    os::MainQueue::instance().post([this, container, completion] {
      _iCloudRoot = container;
      completion(container.has_value());
    });
  });
}

void DocumentManager::applyiCloudChoice(bool available) {
  if (available) {
    if (!iCloudOn() && !iCloudPrompted()) {
      setiCloudPrompted(true);
      showiCloudPrompt();
    }
    if (iCloudOn() && !iCloudWasOn()) localToiCloud();
    if (!iCloudOn() && iCloudWasOn()) iCloudToLocal();
    startQueryForFilesWithExtension(_currentExtension);
    if (iCloudWasOn() != iCloudOn()) setiCloudWasOn(iCloudOn());
    return;
  }
  // Each flag write syncs the defaults file to disk; flags already clear are left alone.
  if (iCloudPrompted()) setiCloudPrompted(false);
  if (iCloudWasOn()) {
    services::Alert unavailable;
    unavailable.title = kiCloudUnavailableTitle;
    unavailable.message = kiCloudUnavailableMessage;
    unavailable.buttons = {kiCloudUnavailableButtonOK};
    services::AlertCenter::instance().show(std::move(unavailable));
  }
  if (iCloudOn()) setiCloudOn(false);
  if (iCloudWasOn()) setiCloudWasOn(false);
}

void DocumentManager::showiCloudPrompt() {
  services::Alert prompt;
  prompt.title = kiCloudPromptTitle;
  prompt.message = kiCloudPromptMessage;
  prompt.buttons = {kiCloudPromptButtonNo, kiCloudPromptButtonYes};
  prompt.onDismiss = [this](int button, const std::string&) { answeriCloudPrompt(button); };
  services::AlertCenter::instance().show(std::move(prompt));
}

void DocumentManager::answeriCloudPrompt(int button) {
  if (button != kPromptUseiCloud) return;  // "Later"
  setiCloudOn(true);
  refreshFilesWithExtension(_currentExtension);
}

void DocumentManager::iCloudToLocal() {
  services::Alert turnedOff;
  turnedOff.title = kiCloudTurnedOffTitle;
  turnedOff.message = kiCloudTurnedOffMessage;
  turnedOff.buttons = {kiCloudTurnedOffButtonUseiCloud, kiCloudTurnedOffButtonKeepLocal,
                       kiCloudTurnedOffButtonKeepiCloudOnly};
  turnedOff.onDismiss = [this](int button, const std::string&) { answeriCloudTurnedOff(button); };
  services::AlertCenter::instance().show(std::move(turnedOff));
}

void DocumentManager::answeriCloudTurnedOff(int button) {
  if (button == kTurnedOffContinueUsingiCloud) {
    setiCloudOn(true);
    refreshFilesWithExtension(_currentExtension);
  } else if (button == kTurnedOffKeepLocalCopy) {
    if (_iCloudURLsReady) {
      iCloudToLocalImpl();
    } else {
      _copyiCloudToLocal = true;  // done by the query's next report
    }
  }
  // "Keep on iCloud Only": the documents stay in the container and the store goes on with the local folder.
}

bool DocumentManager::docNameExistsIniCloudURLs(const std::string& fileName) const {
  return std::any_of(_iCloudURLs.begin(), _iCloudURLs.end(),
                     [&](const fs::path& url) { return url.filename() == fileName; });
}

void DocumentManager::startQueryForFilesWithExtension(const std::string& extension) {
  stopQuery();
  _query = ++lastQuery_;
  queryExtension_ = extension;
  // The container holds Documents, which holds packages and their versions folders, which hold versions.
  if (_iCloudRoot)
    queryWatch_ = std::make_unique<os::FolderWatcher>(*_iCloudRoot, 3, [this] { iCloudContainerChanged(); });
  scanQuery();
}

void DocumentManager::stopQuery() {
  queryWatch_.reset();
  _query = 0;
}

void DocumentManager::iCloudContainerChanged() {
  if (!os::MainQueue::instance().isMainThread()) {
    os::MainQueue::instance().post([this] { iCloudContainerChanged(); });
    return;
  }
  if (_query != 0) scanQuery();
}

void DocumentManager::scanQuery() {
  if (!_iCloudRoot) return;
  os::OperationQueue::instance().addOperation(
      [this, query = _query, folder = *_iCloudRoot / "Documents", extension = queryExtension_] {
        std::vector<FoundDocument> found = documentsMatchingExtension(folder, extension);
        os::MainQueue::instance().post(
            [this, query, found = std::move(found)]() mutable { processiCloudFiles(query, std::move(found)); });
      });
}

bool DocumentManager::knowsAlready(const std::vector<FoundDocument>& found) const {
  if (!_iCloudURLsReady || _moveLocalToiCloud || _copyiCloudToLocal || found.size() != _iCloudURLs.size()) return false;
  for (size_t i = 0; i < found.size(); ++i) {
    if (found[i].url != _iCloudURLs[i]) return false;
    if (!iCloudOn()) continue;  // the entries are the local folder's
    const int32_t entry = indexOfEntryWithFileURL(found[i].url);
    if (found[i].inConflict || entry < 0 || _objects[entry]->version != found[i].version) return false;
  }
  return true;
}

void DocumentManager::processiCloudFiles(uint64_t query, std::vector<FoundDocument> found) {
  if (query != _query) return;  // a scan of a query stopped since
  // Reloading a profile that has not changed could only undo what was played since it was read.
  if (knowsAlready(found)) return;
  _iCloudURLs.clear();
  for (const FoundDocument& document : found) _iCloudURLs.push_back(document.url);
  _iCloudURLsReady = true;
  if (iCloudOn()) {
    // Removing calls the delegate, which may look at the entries: take the URLs first.
    std::vector<fs::path> gone;
    for (auto entry = _objects.rbegin(); entry != _objects.rend(); ++entry)
      if (std::find(_iCloudURLs.begin(), _iCloudURLs.end(), (*entry)->fileURL) == _iCloudURLs.end())
        gone.push_back((*entry)->fileURL);
    for (const fs::path& url : gone) removeEntryWithURL(url);
    for (const fs::path& url : _iCloudURLs) loadDocAtURL(url);
  }
  if (_moveLocalToiCloud) {
    _moveLocalToiCloud = false;
    localToiCloudImpl();
  } else if (_copyiCloudToLocal) {
    _copyiCloudToLocal = false;
    iCloudToLocalImpl();
  }
  if (_delegate) _delegate->enableFileChanges();
}

void DocumentManager::localToiCloud() {
  if (_iCloudURLsReady) {
    localToiCloudImpl();
  } else {
    _moveLocalToiCloud = true;  // done by the query's first report
  }
}

void DocumentManager::localToiCloudImpl() {
  // Destinations are worked out here, where the choice and the container belong; the file work runs on the worker.
  std::error_code ec;
  for (const auto& item : fs::directory_iterator(localRoot(), ec)) {
    const std::string name = item.path().filename().string();
    // A name the container already has is not moved: the local item stays where it is, as it is.
    if (docNameExistsIniCloudURLs(name)) continue;
    // Every item moves; only the store's own documents are then listed, since opening anything else as a document
    // would set it aside as damaged.
    const bool listed = item.path().extension() == "." + _currentExtension;
    os::OperationQueue::instance().addOperation([this, item = item.path(), destination = getDocURL(name), listed] {
      if (moveItem(item, destination) && listed) loadDocAtURL(destination);
    });
  }
}

void DocumentManager::iCloudToLocalImpl() {
  for (const fs::path& url : _iCloudURLs) {
    const std::string name = url.filename().string();
    if (docNameExistsInObjects(name)) continue;
    os::OperationQueue::instance().addOperation([this, url, destination = getDocURL(name)] {
      if (copyItem(url, destination)) loadDocAtURL(destination);
    });
  }
}

}  // namespace profile
