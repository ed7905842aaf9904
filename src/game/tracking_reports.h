#pragma once
// What the game layer reports to the Game Center service: achievement progress by type or by identifier, and
// leaderboard scores. The layer only reports; raising values, the signed-in gate and the percentages are the
// service's business. The layer reports to the Game Center service; tests hand it a recorder instead.
#include <cstdint>
#include <string>

#include "data/achievement.h"

namespace game {

class TrackingReports {
 public:
  virtual ~TrackingReports() = default;
  // Every catalogue achievement of the type gets the amount as its progress.
  virtual void reportAchievementType(data::AchievementType type, int amountComplete) = 0;
  // The achievement's progress grows by the value.
  virtual void increaseAchievementIdentifier(const std::string& identifier, int value) = 0;
  // The achievement's progress becomes the amount.
  virtual void reportAchievementIdentifier(const std::string& identifier, int amountComplete) = 0;
  virtual void reportScore(int64_t score, const std::string& leaderboardID) = 0;
};

// The reports go to the process's Game Center service.
class GameCenterTracking : public TrackingReports {
 public:
  void reportAchievementType(data::AchievementType type, int amountComplete) override;
  void increaseAchievementIdentifier(const std::string& identifier, int value) override;
  void reportAchievementIdentifier(const std::string& identifier, int amountComplete) override;
  void reportScore(int64_t score, const std::string& leaderboardID) override;
};

}  // namespace game
