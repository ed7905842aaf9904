#pragma once
// The saved player profile: high scores, best combo, first-run flag, next tip and achievement progress.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "archive/keyed_archive.h"
#include "data/achievement.h"
#include "profile/score_item.h"

namespace profile {

class Player : public archive::Codable {
 public:
  // A new profile. Its achievements are the catalogue's own objects, or none while the catalogue is not loaded.
  Player();

  bool runBefore = false;                              // the how-to-play screen has been shown once
  std::optional<std::string> userName;                 // kept and saved, read by nothing
  std::optional<std::string> gcName;                   // never set, kept and saved
  int32_t level = 0;                                   // kept and saved, read by nothing
  int32_t currentTip = 0;                              // index of the next tip to show
  uint32_t highScore = 0;                              // never set, kept and saved
  std::vector<std::shared_ptr<ScoreItem>> highScores;  // highest first, at most five (kept so by its writers)
  // The achievement progress: the very objects of the asset service's catalogue, not copies, so whatever profile is
  // current archives the live progress.
  std::optional<data::AchievementCatalogue> achievements;
  int32_t longestCombo = 0;  // the longest deflect sequence ever reached
  // Archived achievements that the catalogue does not hold (its file damaged or missing, or an older catalogue),
  // kept as they were read so that every save writes them back: what the player earned is never dropped.
  data::AchievementCatalogue uncataloguedAchievements;

  void encodeWithCoder(archive::KeyedArchiver& coder) const override;
  // Decoding writes the archived progress into the catalogue's shared achievements; the decoded profile always holds
  // the whole catalogue. Archived achievements the catalogue lacks are logged and kept aside, unchanged.
  static std::shared_ptr<Player> initWithCoder(archive::KeyedUnarchiver& coder);
};

}  // namespace profile
