#pragma once
// The game-state service: owns the current player profile, makes a new one at start, saves it as the package
// zorpa.ktz and takes every profile the document store reads back. Every save is followed by a reload, and the
// decoded copy replaces the current profile: ask for localPlayer() each time instead of keeping it.
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "platform/service.h"
#include "profile/document_manager_delegate.h"
#include "profile/player.h"

class GameManager : public platform::Service<GameManager>, public DocumentManagerDelegate {
 public:
  static constexpr const char* kProfileName = "zorpa";
  static constexpr const char* kSaveExtension = "ktz";
  static constexpr const char* kNewPlayerName = "Player";
  static constexpr int32_t kNewPlayerLevel = 1;

  // The current profile becomes a new one.
  void setupNewGame();
  // Saves the current profile as "<name>.ktz", asynchronously; the reload that follows replaces the profile.
  void saveGame(const std::string& name);
  // Starts reading the saved profiles; every package of the extension is listed, and the one named "zorpa" loads.
  bool loadGame(const std::string& name);

  std::shared_ptr<Player> localPlayer() const;
  void setLocalPlayer(std::shared_ptr<Player> player);

  void documentsUpdated() override;
  void foundData(std::shared_ptr<platform::Codable> data, const std::filesystem::path& fileURL) override;
  void enableFileChanges() override {}
  void disableFileChanges() override {}

 private:
  friend platform::Service<GameManager>;
  GameManager();

  mutable std::mutex localPlayerMutex_;
  std::shared_ptr<Player> localPlayer_;
};
