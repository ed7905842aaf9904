/*
 * Each report of GameCenterTracking is passed straight to the process-wide TrackingManager
 * instance with the same arguments in the same order. The class holds no state of its own, so
 * every instance behaves alike.
 */
#include "game/tracking_reports.h"

#include "profile/tracking_manager.h"

namespace game {

void GameCenterTracking::reportAchievementType(data::AchievementType type, int amountComplete) {
  profile::TrackingManager::instance().reportAchievementType(type, amountComplete);
}

void GameCenterTracking::increaseAchievementIdentifier(const std::string& identifier, int value) {
  profile::TrackingManager::instance().increaseAchievementIdentifier(identifier, value);
}

void GameCenterTracking::reportAchievementIdentifier(const std::string& identifier, int amountComplete) {
  profile::TrackingManager::instance().reportAchievementIdentifier(identifier, amountComplete);
}

void GameCenterTracking::reportScore(int64_t score, const std::string& leaderboardID) {
  profile::TrackingManager::instance().reportScore(score, leaderboardID);
}

}  // namespace game
