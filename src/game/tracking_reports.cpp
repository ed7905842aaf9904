#include "game/tracking_reports.h"

#include "profile/tracking_manager.h"

void GameCenterTracking::reportAchievementType(data::AchievementType type, int amountComplete) {
  TrackingManager::instance().reportAchievementType(type, amountComplete);
}

void GameCenterTracking::increaseAchievementIdentifier(const std::string& identifier, int value) {
  TrackingManager::instance().increaseAchievementIdentifier(identifier, value);
}

void GameCenterTracking::reportAchievementIdentifier(const std::string& identifier, int amountComplete) {
  TrackingManager::instance().reportAchievementIdentifier(identifier, amountComplete);
}

void GameCenterTracking::reportScore(int64_t score, const std::string& leaderboardID) {
  TrackingManager::instance().reportScore(score, leaderboardID);
}
