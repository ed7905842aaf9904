#include "data/trap_type.h"

#include "data/achievement_tracker.h"

void TrapType::setAchievementTrack(std::shared_ptr<AchievementTracker> tracker) {
  if (!tracker) return;
  tracker->assignTrackedType(weak_from_this());
  achievementTrackers.push_back(std::move(tracker));
}
