#pragma once
// One entry of the achievement catalogue. The catalogue's objects are shared: the game layer reads and marks them,
// the Game Center service raises their progress, and a decoded profile writes its saved progress back into them.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "archive/keyed_archive.h"

namespace data {

// The achievement types, by their words in the achievement data.
enum AchievementType : int32_t {
  AchievementTypeNone = 0,  // any other word; no report reaches it
  AchievementTypeHighAir = 1,
  AchievementTypeLefty = 2,
  AchievementTypeTrapDeflect = 3,
  AchievementTypeComboLength = 4,
  AchievementTypeComboStreak = 5,
  AchievementTypeOverdriveCount = 6,
  AchievementTypeMedal = 7,
  AchievementTypeAvoidTraps = 8,
  AchievementTypeSpaceNinja = 9,
};

class Achievement : public archive::Codable {
 public:
  std::string identifier;       // catalogue key, Game Center id and the popup icon's sprite-frame name
  std::string name;             // popup title
  std::string preDescription;   // first popup line
  std::string postDescription;  // second popup line; empty hides it
  AchievementType type = AchievementTypeNone;
  int32_t value = 0;        // progress
  int32_t requirement = 0;  // progress at which it counts as achieved
  int32_t pointValue = 0;
  bool achieved = false;
  bool shown = false;  // its popup has been queued
  std::vector<std::string> rewards;

  // The type word of the data, compared exactly (with case); any other word gives AchievementTypeNone.
  static AchievementType typeFromString(std::string_view word);

  // Archives only the progress: "identifier", "achieved", "shown" and "value".
  void encodeWithCoder(archive::KeyedArchiver& coder) const override;
  // Answers the asset service's own catalogue object for the archived identifier, with the archived value,
  // achieved and shown written into it, so a decoded profile updates the shared achievements. An identifier the
  // catalogue lacks is logged (once per identifier) and gives a new achievement, not the catalogue's, that carries
  // the archived identifier and progress. Registered for archiving as "Achievement".
  static std::shared_ptr<Achievement> initWithCoder(archive::KeyedUnarchiver& coder);
};

// The catalogue: identifier to the shared achievement.
using AchievementCatalogue = std::map<std::string, std::shared_ptr<Achievement>, std::less<>>;

}  // namespace data
