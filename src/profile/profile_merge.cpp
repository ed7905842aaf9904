/*
 * Combines the profiles of several save versions into one. High-score lists are pooled, sorted,
 * stripped of repeated entries and cut to a limit, while scalar player fields take the best value
 * or that of the version played last. Achievement progress moves as AchievementProgress snapshots:
 * progressOfCatalogue takes one from a catalogue, mergeProgress folds two together, and
 * applyProgress writes the result back. furthest is the one rule behind both the snapshot merge
 * and the merge of uncatalogued achievements.
 */
#include "profile/profile_merge.h"

#include <algorithm>
#include <optional>

namespace profile {

namespace {

// Empty when the player has no non-null high-score entry; otherwise the latest date among them.
std::optional<archive::Date> newestScoreDate(const Player& player) {
  std::optional<archive::Date> newest;
  for (const auto& item : player.highScores)
    if (item && (!newest || item->date > *newest)) newest = item->date;
  return newest;
}

AchievementProgress furthest(const AchievementProgress& a, const AchievementProgress& b) {
  // Each field moves only forward; for example {3, false, true} and {5, true, false} give {5,
  // true, true}.
  return {std::max(a.value, b.value), a.achieved || b.achieved, a.shown || b.shown};
}

AchievementProgress progressOf(const data::Achievement& achievement) {
  return {achievement.value, achievement.achieved, achievement.shown};
}

void mergeUncatalogued(data::AchievementCatalogue& into, const data::AchievementCatalogue& other) {
  for (const auto& [identifier, theirs] : other) {
    if (!theirs) continue;
    // operator[] inserts a null slot for an unknown identifier, which the next branch fills with a
    // separate copy of theirs rather than sharing the other catalogue's object.
    std::shared_ptr<data::Achievement>& mine = into[identifier];
    if (!mine) {
      mine = std::make_shared<data::Achievement>(*theirs);
      continue;
    }
    // An existing entry keeps its own object; only its three progress fields are raised to the
    // furthest of both.
    const AchievementProgress kept = furthest(progressOf(*mine), progressOf(*theirs));
    mine->value = kept.value;
    mine->achieved = kept.achieved;
    mine->shown = kept.shown;
  }
}

}  // namespace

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
    // Ascending by score, then by date, so equal scores with equal dates land next to each other.
    if (a->compare(*b) != 0) return a->compare(*b) < 0;
    return a->date < b->date;
  });
  // std::unique drops only consecutive isEqual entries, so equal scores with different dates all
  // stay.
  merged.erase(std::unique(merged.begin(), merged.end(), [](const auto& a, const auto& b) { return a->isEqual(*b); }),
               merged.end());
  // Reads the ascending list backwards; for example scores [10, 20, 30] with limit 2 give [30,
  // 20], and a limit above the size keeps everything.
  std::vector<std::shared_ptr<ScoreItem>> highestFirst(merged.rbegin(),
                                                       merged.rbegin() + std::min(limit, merged.size()));
  return highestFirst;
}

void mergeVersionsInto(Player& into, const std::vector<std::shared_ptr<SaveObject>>& versions, size_t limit) {
  // Points into versions, which keep the chosen player alive until the tip is read below.
  const Player* lastPlayed = &into;
  std::optional<archive::Date> newest = newestScoreDate(into);
  int32_t largestTip = into.currentTip;
  for (const auto& version : versions) {
    if (!version || !version->player) continue;
    const Player& player = *version->player;
    const std::optional<archive::Date> played = newestScoreDate(player);
    // Strictly newer only, so on a tie the earlier candidate, starting with into, keeps the tip.
    if (played && (!newest || *played > *newest)) {
      newest = played;
      lastPlayed = &player;
    }
    largestTip = std::max(largestTip, player.currentTip);
    into.runBefore = into.runBefore || player.runBefore;
    into.longestCombo = std::max(into.longestCombo, player.longestCombo);
    mergeUncatalogued(into.uncataloguedAchievements, player.uncataloguedAchievements);
  }
  // With no dated score anywhere, the largest tip among into and all the versions wins.
  into.currentTip = newest ? lastPlayed->currentTip : largestTip;
  // The list is replaced by the merge over versions alone.
  into.highScores = mergedHighScores(versions, limit);
}

AchievementProgressByIdentifier progressOfCatalogue(const data::AchievementCatalogue& catalogue) {
  AchievementProgressByIdentifier progress;
  for (const auto& [identifier, achievement] : catalogue)
    if (achievement) progress[identifier] = progressOf(*achievement);
  return progress;
}

void mergeProgress(AchievementProgressByIdentifier& into, const AchievementProgressByIdentifier& other) {
  for (const auto& [identifier, theirs] : other) {
    // An unknown identifier takes theirs as it is; a known one keeps the furthest of both.
    auto [mine, added] = into.try_emplace(identifier, theirs);
    if (!added) mine->second = furthest(mine->second, theirs);
  }
}

void applyProgress(const AchievementProgressByIdentifier& progress, const data::AchievementCatalogue& catalogue) {
  for (const auto& [identifier, achievement] : catalogue) {
    const auto found = progress.find(identifier);
    // Catalogue entries without progress, and progress without a catalogue entry, are left alone.
    if (!achievement || found == progress.end()) continue;
    achievement->value = found->second.value;
    achievement->achieved = found->second.achieved;
    achievement->shown = found->second.shown;
  }
}

}  // namespace profile
