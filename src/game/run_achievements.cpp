// Achievement counting during a run: the lover trackers gathered once, the per-run counters reset at every run
// start, and the queue step that every report site runs right after its report, which collects the
// achievements completed during the run for the popup on the score screen.
#include <algorithm>

#include "data/asset_manager.h"
#include "game/ninja_game.h"

namespace game {

void NinjaGame::initAchievementCounters() {
  for (const auto& kind : data::AssetManager::instance().traps())
    for (const auto& tracker : kind->achievementTrackers)
      if (tracker->lover()) _loverAchievementTrackers.push_back(tracker);
}

void NinjaGame::resetRunAchievements() {
  _highAirCounter = 0;
  _comboDirection = data::DirectionNone;
  _overdriveAmount = 0;
  _avoidTrapsTimer = 0;
  // One-run progress restarts; an achievement once achieved stays achieved and keeps its popup shown.
  for (const auto& kind : data::AssetManager::instance().traps())
    for (const auto& tracker : kind->achievementTrackers) {
      if (!tracker->oneRun) continue;
      tracker->count = 0;
      if (auto achievement = catalogueAchievement(tracker->achievementId)) achievement->value = 0;
    }
}

void NinjaGame::queueUnlockedAchievements(std::initializer_list<std::string> identifiers) {
  for (const auto& identifier : identifiers) {
    // Achieved alone is not enough: a one-run achievement achieved in an earlier run has its progress reset.
    auto achievement = catalogueAchievement(identifier);
    if (!achievement || !achievement->achieved || achievement->value < achievement->requirement) continue;
    const bool queued = std::any_of(_achievementsGotOnThisRun.begin(), _achievementsGotOnThisRun.end(),
                                    [&identifier](const auto& entry) { return entry->identifier == identifier; });
    if (queued || achievement->shown) continue;
    _achievementsGotOnThisRun.push_back(achievement);
    achievement->shown = true;
  }
}

}  // namespace game
