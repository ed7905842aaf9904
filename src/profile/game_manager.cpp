#include "profile/game_manager.h"

#include <algorithm>

#include "data/asset_manager.h"
#include "os/log.h"
#include "os/main_queue.h"
#include "os/operation_queue.h"
#include "profile/document_manager.h"
#include "profile/file_versions.h"
#include "profile/multi_purpose_document.h"
#include "profile/save_object.h"

namespace profile {

namespace fs = std::filesystem;

GameManager::GameManager() {
  registerProfileArchiveClasses();
  DocumentManager::instance().setDelegate(this);
}

std::shared_ptr<Player> GameManager::localPlayer() const {
  std::lock_guard lock(localPlayerMutex_);
  return localPlayer_;
}

void GameManager::setLocalPlayer(std::shared_ptr<Player> player) {
  std::lock_guard lock(localPlayerMutex_);
  localPlayer_ = std::move(player);
}

void GameManager::setupNewGame() {
  auto player = std::make_shared<Player>();
  player->userName = kNewPlayerName;
  player->level = kNewPlayerLevel;
  player->runBefore = false;
  setLocalPlayer(std::move(player));
}

void GameManager::saveGame(const std::string& name) {
  // The profile belongs to the main thread; the save takes its snapshot there.
  if (!os::MainQueue::instance().isMainThread()) {
    os::MainQueue::instance().post([this, name] { saveGame(name); });
    return;
  }
  auto saved = std::make_shared<SaveObject>();
  saved->version = SaveObject::kCurrentVersion;
  saved->player = localPlayer();
  if (!saved->player) {
    os::log("#Error: GameManager has no profile to save");
    return;
  }
  std::weak_ptr<Player> player = saved->player;
  DocumentManager::instance().saveData(std::move(saved), name + "." + kSaveExtension,
                                       [this, player](ContentDigest written) {
                                         if (player.lock() == localPlayer()) source_ = ProfileSource{player, written};
                                       });
}

bool GameManager::loadGame(const std::string&) {
  DocumentManager::instance().refreshFilesWithExtension(kSaveExtension);
  return true;
}

void GameManager::documentsUpdated() {
  DocumentManager& store = DocumentManager::instance();
  // The loads may add entries of their own, so walk a copy.
  const auto entries = store.objects();
  for (const auto& entry : entries) {
    if (entry->fileURL.stem() != kProfileName || entry->fileURL.extension() != std::string(".") + kSaveExtension)
      continue;
    if (entry->state & DocumentStateInConflict) conflictedURLs_.insert(entry->fileURL);
    store.loadDataAtURL(entry->fileURL);
  }
}

bool GameManager::wantsData(const fs::path& fileURL, ContentDigest contents) {
  if (conflictedURLs_.count(fileURL) != 0) return true;  // the merge starts from it, whatever it holds
  return !(source_ && source_->contents == contents && source_->player.lock() == localPlayer());
}

void GameManager::foundData(std::shared_ptr<archive::Codable> data, const fs::path& fileURL, ContentDigest contents) {
  if (conflictedURLs_.count(fileURL) != 0) {
    collectConflictedVersions(fileURL);
    return;
  }
  auto saved = std::dynamic_pointer_cast<SaveObject>(data);
  // Without a profile in the package the current one stays: dropping it would lose it at the next save. No data at
  // all has been logged by the store already, naming the member and what it did with it.
  if (!saved || !saved->player) {
    if (data) os::logf("#Error: GameManager found no profile in %s; keeping the current one", fileURL.c_str());
    return;
  }
  setLocalPlayer(saved->player);
  source_ = ProfileSource{saved->player, contents};
}

void GameManager::collectConflictedVersions(const fs::path& fileURL) {
  os::OperationQueue::instance().addOperation([this, fileURL] {
    std::vector<fs::path> versions{fileURL};
    for (fs::path& other : otherVersionsOfItemAtURL(fileURL)) versions.push_back(std::move(other));
    os::MainQueue::instance().post(
        [this, fileURL, versions = std::move(versions)]() mutable { collectConflictedVersions(fileURL, versions); });
  });
}

void GameManager::collectConflictedVersions(const fs::path& fileURL, std::vector<fs::path> versions) {
  // Every change of the entry list reloads the document, so a collection may start again before it ends: only the
  // latest one counts, and it starts from nothing rather than mixing in the profiles of an earlier conflict.
  const uint64_t collection = ++collection_;
  conflictedData_.clear();
  conflictedDataCount_ = versions.size();
  // The progress made in this session counts as much as any version's.
  conflictedProgress_ = progressOfCatalogue(data::AssetManager::instance().achievements());
  for (const fs::path& version : versions) {
    auto document = std::make_shared<MultiPurposeDocument>(version);
    document->openWithCompletionHandler([this, document, fileURL, collection](bool success) {
      if (collection != collection_) return;
      // Decoding writes the version's achievement progress into the shared catalogue: take it at once.
      std::shared_ptr<archive::Codable> data = success ? document->data() : nullptr;
      AchievementProgressByIdentifier progress = progressOfCatalogue(data::AssetManager::instance().achievements());
      if (success) document->closeWithCompletionHandler([](bool) {});
      os::MainQueue::instance().post([this, collection, data, progress = std::move(progress), fileURL] {
        if (collection == collection_) addConflictedData(data, progress, fileURL);
      });
    });
  }
}

void GameManager::addConflictedData(std::shared_ptr<archive::Codable> data,
                                    const AchievementProgressByIdentifier& progress, const fs::path& fileURL) {
  auto saved = std::dynamic_pointer_cast<SaveObject>(data);
  if (saved && saved->player) {
    conflictedData_.push_back(std::move(saved));
    mergeProgress(conflictedProgress_, progress);
  } else {
    // A version without a readable profile has nothing to give; the merge goes on with the others. No data at all
    // has been logged by the store already.
    if (data) os::logf("#Error: GameManager found no profile in a version of %s; merging the others", fileURL.c_str());
    if (conflictedDataCount_ > 0) --conflictedDataCount_;
  }
  if (conflictedData_.empty() || conflictedData_.size() < conflictedDataCount_) return;

  std::shared_ptr<Player> player = localPlayer();
  if (!player) return;
  mergeVersionsInto(*player, conflictedData_, kHighScoreLimit);
  applyProgress(conflictedProgress_, data::AssetManager::instance().achievements());

  // Resolved before the save is written (the same worker, in order), so the reload finds it out of conflict.
  os::OperationQueue::instance().addOperation([fileURL] { removeOtherVersionsOfItemAtURL(fileURL); });
  conflictedURLs_.erase(fileURL);
  conflictedData_.clear();
  ++collection_;
  saveGame(kProfileName);
}

}  // namespace profile
