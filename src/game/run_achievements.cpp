// Run achievement counting, in the small form the run needs now: the lover trackers and the per-run counters.
// Nothing is queued for the popup yet.
#include "data/asset_manager.h"
#include "game/ninja_game.h"

// Now: gathers every lover tracker over all trap kinds.
void NinjaGame::initAchievementCounters() {
  for (const auto& kind : AssetManager::instance().traps())
    for (const auto& tracker : kind->achievementTrackers)
      if (tracker->lover()) _loverAchievementTrackers.push_back(tracker);
}

// Now: resets the run's counters and the one-run trackers with their achievements' progress.
void NinjaGame::resetRunAchievements() {
  _highAirCounter = 0;
  _comboDirection = DirectionNone;
  _overdriveAmount = 0;
  _avoidTrapsTimer = 0;
  for (const auto& kind : AssetManager::instance().traps())
    for (const auto& tracker : kind->achievementTrackers) {
      if (!tracker->oneRun) continue;
      tracker->count = 0;
      if (auto achievement = catalogueAchievement(tracker->achievementId)) achievement->value = 0;
    }
}

// Now: queues nothing (there is no popup to show the queue yet).
void NinjaGame::queueUnlockedAchievements(std::initializer_list<std::string>) {}
