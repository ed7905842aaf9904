#pragma once
// Merging the profiles of conflicting versions of the save: the high-score lists are joined, the best combo is the
// best of any version, the first-run flag stays set once any version has it, the next tip is that of the version
// played last, and each achievement keeps the furthest progress any version reached.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/achievement.h"
#include "profile/save_object.h"
#include "profile/score_item.h"

namespace profile {

// Every version's high scores, sorted, neighbours with the same score and date removed, highest first, at most
// `limit` entries.
std::vector<std::shared_ptr<ScoreItem>> mergedHighScores(const std::vector<std::shared_ptr<SaveObject>>& profiles,
                                                         size_t limit);

// The progress of the achievements by identifier. Decoding a profile writes its progress into the shared catalogue,
// so each version's progress is taken from the catalogue right after that version was decoded.
struct AchievementProgress {
  int32_t value = 0;
  bool achieved = false;
  bool shown = false;
};
using AchievementProgressByIdentifier = std::map<std::string, AchievementProgress, std::less<>>;

// Merges the versions' profiles into `into` (the current profile, which takes part as one more version): the
// high scores as mergedHighScores, the best combo, the first-run flag, the tip, and the archived achievements the
// catalogue does not hold. The tip is that of the profile with the newest high-score entry, since every run that
// enters the list stamps its entry with the date, so that the player goes on from the tip last seen; ties go to
// `into`, whose tip may have moved on since it was saved. Without any high score the larger tip is kept.
void mergeVersionsInto(Player& into, const std::vector<std::shared_ptr<SaveObject>>& versions, size_t limit);

AchievementProgressByIdentifier progressOfCatalogue(const data::AchievementCatalogue& catalogue);
// Keeps, for each achievement, the higher value and whatever either side has achieved or shown.
void mergeProgress(AchievementProgressByIdentifier& into, const AchievementProgressByIdentifier& other);
// Writes the progress into the catalogue's achievements of the same identifiers.
void applyProgress(const AchievementProgressByIdentifier& progress, const data::AchievementCatalogue& catalogue);

}  // namespace profile
