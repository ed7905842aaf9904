#pragma once
// The game-state service: owns the current player profile, makes a new one at start, saves it as the package
// zorpa.ktz and takes in each profile the document store reads that is not what the current one was read from or
// saved as (another device's or process's, or the saved one at start-up): ask for localPlayer() each time instead
// of keeping it.
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "os/service.h"
#include "profile/document_manager_delegate.h"
#include "profile/player.h"
#include "profile/profile_merge.h"
#include "profile/save_object.h"

namespace profile {

class GameManager : public os::Service<GameManager>, public DocumentManagerDelegate {
 public:
  static constexpr const char* kProfileName = "zorpa";
  static constexpr const char* kSaveExtension = "ktz";
  static constexpr const char* kNewPlayerName = "Player";
  static constexpr int32_t kNewPlayerLevel = 1;
  static constexpr size_t kHighScoreLimit = 5;

  // The current profile becomes a new one.
  void setupNewGame();
  // Saves the current profile as "<name>.ktz", asynchronously. The store reads it back, but a read of just what was
  // saved leaves the profile alone: it may have changed since the save began.
  void saveGame(const std::string& name);
  // Starts reading the saved profiles; every package of the extension is listed, and the one named "zorpa" loads.
  bool loadGame(const std::string& name);

  std::shared_ptr<Player> localPlayer() const;
  void setLocalPlayer(std::shared_ptr<Player> player);

  void documentsUpdated() override;
  bool wantsData(const std::filesystem::path& fileURL, ContentDigest contents) override;
  void foundData(std::shared_ptr<archive::Codable> data, const std::filesystem::path& fileURL,
                 ContentDigest contents) override;
  void enableFileChanges() override {}
  void disableFileChanges() override {}

  // One step of the merge of a document's conflicting versions: the profile of one version, with the achievement
  // progress it carried. The merge runs once every version of the conflict has arrived. Main thread only.
  void addConflictedData(std::shared_ptr<archive::Codable> data, const AchievementProgressByIdentifier& progress,
                         const std::filesystem::path& fileURL);

 private:
  friend os::Service<GameManager>;
  GameManager();
  // Opens every version of the document at the URL, the current one first, and hands each to addConflictedData.
  void collectConflictedVersions(const std::filesystem::path& fileURL);
  void collectConflictedVersions(const std::filesystem::path& fileURL, std::vector<std::filesystem::path> versions);

  mutable std::mutex localPlayerMutex_;
  std::shared_ptr<Player> localPlayer_;

  // The package contents that a profile was last read from or saved as. While that profile is current, reading the
  // same contents again could only undo what was played since, so they are not taken. Main thread only.
  struct ProfileSource {
    std::weak_ptr<Player> player;
    ContentDigest contents;
  };
  std::optional<ProfileSource> source_;

  // The documents whose versions are being merged, and the versions collected for the merge under way.
  std::set<std::filesystem::path> conflictedURLs_;
  std::vector<std::shared_ptr<SaveObject>> conflictedData_;
  AchievementProgressByIdentifier conflictedProgress_;
  size_t conflictedDataCount_ = 0;
  // Each collection has its own number; versions that arrive for an older one are dropped.
  uint64_t collection_ = 0;
};

}  // namespace profile
