#pragma once
// One play of a minigame kind: the kind's reward values copied at setType, its atlases loaded and unloaded
// through the asset service, and the outcome. TopViewMiniGame is a play seen from above, driven by a core.
#include <memory>
#include <vector>

#include "framework/minigame/minigame_type.h"

namespace framework::minigame {

enum MiniGameVictoryState {
  MiniGameVictoryNone = 0,
  MiniGameVictoryWon = 2,
  MiniGameVictoryLost = 3,
};

class MiniGame {
 public:
  virtual ~MiniGame() = default;

  // Keeps a weak link to the type and copies its eight reward and penalty values.
  void setType(const std::shared_ptr<MiniGameType>& type);
  // The type while it exists.
  std::shared_ptr<MiniGameType> type() const { return type_.lock(); }

  // One more (loadAssets) or one less (unloadAssets) user of each atlas of the type, in order.
  void loadAssets() const;
  void unloadAssets() const;

  int level = 0;
  float fuelReward = 8.0f;
  float fuelPercentageReward = 0;
  float fuelPercentagePenalty = 0;
  int moneyReward = 0;
  int scoreReward = 0;
  float multiplierReward = 0.5f;
  float fuelPenalty = 3.0f;
  bool multiplierPenalty = true;
  int victoryState = MiniGameVictoryNone;

 private:
  std::weak_ptr<MiniGameType> type_;
};

// The object that runs a top-view play. Cores that want to hear of approaching road parts also implement
// TopViewMiniGameApproachingPart.
class TopViewMiniGameCore {
 public:
  virtual ~TopViewMiniGameCore() = default;
};

class TopViewMiniGameApproachingPart {
 public:
  virtual ~TopViewMiniGameApproachingPart() = default;
  // What the part and the distance are is the play's business.
  virtual void approachingPart(const std::shared_ptr<void>& part, float distance) = 0;
};

class TopViewMiniGame : public MiniGame {
 public:
  // Stores the core and notes whether it implements TopViewMiniGameApproachingPart.
  void setCore(std::shared_ptr<TopViewMiniGameCore> core);
  const std::shared_ptr<TopViewMiniGameCore>& core() const { return core_; }
  bool crtApproachingPart() const { return crtApproachingPart_; }
  void setCrtApproachingPart(bool value) { crtApproachingPart_ = value; }

  // The end of a play; a subclass acts on it.
  virtual void endWithVictory(bool won);

  std::vector<std::shared_ptr<void>> roadParts;
  bool finished = false;

 private:
  std::shared_ptr<TopViewMiniGameCore> core_;
  bool crtApproachingPart_ = false;
};

}  // namespace framework::minigame
