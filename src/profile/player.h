#pragma once
// The saved player profile: high scores, best combo, first-run flag, next tip and achievement progress.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/keyed_archive.h"
#include "profile/score_item.h"

class Player : public platform::Codable {
 public:
  bool runBefore = false;                 // the how-to-play screen has been shown once
  std::optional<std::string> userName;    // kept and saved, read by nothing
  std::optional<std::string> gcName;      // never set, kept and saved
  int32_t level = 0;                      // kept and saved, read by nothing
  int32_t currentTip = 0;                 // index of the next tip to show
  uint32_t highScore = 0;                 // never set, kept and saved
  std::vector<std::shared_ptr<ScoreItem>> highScores;  // highest first, at most five (kept so by its writers)
  int32_t longestCombo = 0;               // the longest deflect sequence ever reached

  void encodeWithCoder(platform::KeyedArchiver& coder) const override;
  static std::shared_ptr<Player> initWithCoder(platform::KeyedUnarchiver& coder);
};
