#include "data/achievement.h"

#include <array>
#include <utility>

#include "data/asset_manager.h"
#include "os/log.h"

namespace data {

namespace {

// Runs whenever the game uses achievements, so a profile can always decode them.
const bool registeredForArchiving = (archive::registerArchivedClass<Achievement>("Achievement"), true);

// A run may decode profiles many times (each version of a conflict, each profile another device writes), so an
// achievement missing from the catalogue would be reported again and again: once is enough.
void logMissingFromCatalogueOnce(const std::string& identifier) {
  os::logfOnce("Loading achievements. Achievement %s not found in XML data.", identifier.c_str());
}

}  // namespace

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

void Achievement::encodeWithCoder(archive::KeyedArchiver& coder) const {
  coder.encodeString(identifier, "identifier");
  coder.encodeBool(achieved, "achieved");
  coder.encodeBool(shown, "shown");
  coder.encodeInt32(value, "value");
}

std::shared_ptr<Achievement> Achievement::initWithCoder(archive::KeyedUnarchiver& coder) {
  (void)registeredForArchiving;
  const std::optional<std::string> identifier = coder.decodeString("identifier");
  const AchievementCatalogue& catalogue = AssetManager::instance().achievements();
  auto it = identifier ? catalogue.find(*identifier) : catalogue.end();
  if (it == catalogue.end()) {
    auto detached = std::make_shared<Achievement>();
    if (!identifier) {
      os::log("Loading achievements. Achievement (null) not found in XML data.");
      return detached;
    }
    // Not the catalogue's: the archived progress travels with the profile, so a damaged or older catalogue never
    // costs the player what was earned.
    logMissingFromCatalogueOnce(*identifier);
    detached->identifier = *identifier;
    detached->value = coder.decodeInt32("value");
    detached->achieved = coder.decodeBool("achieved");
    detached->shown = coder.decodeBool("shown");
    return detached;
  }
  Achievement& shared = *it->second;
  shared.value = coder.decodeInt32("value");
  shared.achieved = coder.decodeBool("achieved");
  shared.shown = coder.decodeBool("shown");
  return it->second;
}

}  // namespace data
