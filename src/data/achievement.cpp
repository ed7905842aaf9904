#include "data/achievement.h"

#include <array>
#include <utility>

AchievementType Achievement::typeFromString(std::string_view word) {
  static constexpr std::array<std::pair<std::string_view, AchievementType>, 9> words{{
      {"highAir", AchievementTypeHighAir},
      {"lefty", AchievementTypeLefty},
      {"trapDeflect", AchievementTypeTrapDeflect},
      {"comboLength", AchievementTypeComboLength},
      {"comboStreak", AchievementTypeComboStreak},
      {"overdriveCount", AchievementTypeOverdriveCount},
      {"medal", AchievementTypeMedal},
      {"avoidTraps", AchievementTypeAvoidTraps},
      {"spaceNinja", AchievementTypeSpaceNinja},
  }};
  for (const auto& [text, type] : words) {
    if (text == word) return type;
  }
  return AchievementTypeNone;
}
