#include "profile/game_manager.h"

#include "platform/log.h"
#include "platform/main_queue.h"
#include "profile/document_manager.h"
#include "profile/save_object.h"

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
  if (!platform::MainQueue::instance().isMainThread()) {
    platform::MainQueue::instance().post([this, name] { saveGame(name); });
    return;
  }
  auto saved = std::make_shared<SaveObject>();
  saved->version = SaveObject::kCurrentVersion;
  saved->player = localPlayer();
  if (!saved->player) {
    platform::log("#Error: GameManager has no profile to save");
    return;
  }
  DocumentManager::instance().saveData(std::move(saved), name + "." + kSaveExtension);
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
    store.loadDataAtURL(entry->fileURL);
  }
}

void GameManager::foundData(std::shared_ptr<platform::Codable> data, const std::filesystem::path& fileURL) {
  auto saved = std::dynamic_pointer_cast<SaveObject>(data);
  // Without a profile in the package the current one stays: dropping it would lose it at the next save.
  if (!saved || !saved->player) {
    platform::logf("#Error: GameManager found no profile in %s; keeping the current one", fileURL.c_str());
    return;
  }
  setLocalPlayer(saved->player);
}
