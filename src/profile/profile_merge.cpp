#include "profile/profile_merge.h"

#include <algorithm>

std::vector<std::shared_ptr<ScoreItem>> mergedHighScores(const std::vector<std::shared_ptr<SaveObject>>& profiles,
                                                         size_t limit) {
  std::vector<std::shared_ptr<ScoreItem>> merged;
  for (const auto& profile : profiles) {
    if (!profile || !profile->player) continue;
    for (const auto& item : profile->player->highScores)
      if (item) merged.push_back(item);
  }
  // Equal scores are ordered by date, so the copies of one entry that each version carries end up side by side and
  // the neighbour pass removes them all.
  std::stable_sort(merged.begin(), merged.end(), [](const auto& a, const auto& b) {
    if (a->compare(*b) != 0) return a->compare(*b) < 0;
    return a->date < b->date;
  });
  merged.erase(std::unique(merged.begin(), merged.end(), [](const auto& a, const auto& b) { return a->isEqual(*b); }),
               merged.end());
  std::vector<std::shared_ptr<ScoreItem>> highestFirst(merged.rbegin(),
                                                       merged.rbegin() + std::min(limit, merged.size()));
  return highestFirst;
}

AchievementProgressByIdentifier progressOfCatalogue(const AchievementCatalogue& catalogue) {
  AchievementProgressByIdentifier progress;
  for (const auto& [identifier, achievement] : catalogue)
    if (achievement) progress[identifier] = {achievement->value, achievement->achieved, achievement->shown};
  return progress;
}

void mergeProgress(AchievementProgressByIdentifier& into, const AchievementProgressByIdentifier& other) {
  for (const auto& [identifier, theirs] : other) {
    auto [mine, added] = into.try_emplace(identifier, theirs);
    if (added) continue;
    AchievementProgress& kept = mine->second;
    kept.value = std::max(kept.value, theirs.value);
    kept.achieved = kept.achieved || theirs.achieved;
    kept.shown = kept.shown || theirs.shown;
  }
}

void applyProgress(const AchievementProgressByIdentifier& progress, const AchievementCatalogue& catalogue) {
  for (const auto& [identifier, achievement] : catalogue) {
    const auto found = progress.find(identifier);
    if (!achievement || found == progress.end()) continue;
    achievement->value = found->second.value;
    achievement->achieved = found->second.achieved;
    achievement->shown = found->second.shown;
  }
}
