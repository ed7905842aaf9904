/*
 * MiniGame copies the reward and penalty values of its type, holds the type weakly, and registers
 * or unregisters the type's atlases with the asset service. A TopViewMiniGame records, when its
 * core is set, whether the core is an approaching part.
 */
#include "framework/minigame/minigame.h"

#include "data/asset_manager.h"

namespace framework::minigame {

void MiniGame::setType(const std::shared_ptr<MiniGameType>& type) {
  type_ = type;
  // A null type only clears the link; the values copied from the previous type stay.
  if (!type) return;
  fuelPenalty = type->fuelPenalty;
  fuelReward = type->fuelReward;
  moneyReward = type->moneyReward;
  multiplierPenalty = type->multiplierPenalty;
  multiplierReward = type->multiplierReward;
  fuelPercentageReward = type->fuelPercentageReward;
  fuelPercentagePenalty = type->fuelPercentagePenalty;
  scoreReward = type->scoreReward;
}

void MiniGame::loadAssets() const {
  // When the type is gone, no atlas is registered.
  if (auto type = type_.lock()) {
    for (const auto& atlas : type->atlases) data::AssetManager::instance().registerAtlas(atlas);
  }
}

void MiniGame::unloadAssets() const {
  // This can release the type's atlases only while the type still exists.
  if (auto type = type_.lock()) {
    for (const auto& atlas : type->atlases) data::AssetManager::instance().unregisterAtlas(atlas);
  }
}

void TopViewMiniGame::setCore(std::shared_ptr<TopViewMiniGameCore> core) {
  // Tested before the move, which leaves core empty.
  crtApproachingPart_ = dynamic_cast<TopViewMiniGameApproachingPart*>(core.get()) != nullptr;
  core_ = std::move(core);
}

// Does nothing, whatever the argument.
void TopViewMiniGame::endWithVictory(bool) {}

}  // namespace framework::minigame
