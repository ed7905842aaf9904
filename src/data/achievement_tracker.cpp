/*
 * Setters that make combo or lover tracking imply per-run counting.
 */
#include "data/achievement_tracker.h"

namespace data {

void AchievementTracker::setCombo(bool combo) {
  combo_ = combo;
  if (combo) oneRun = true;
}

void AchievementTracker::setLover(bool lover) {
  lover_ = lover;
  if (lover) oneRun = true;
}

}  // namespace data
