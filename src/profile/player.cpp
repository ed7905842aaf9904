#include "profile/player.h"

#include "data/asset_manager.h"

namespace profile {

namespace {

// The asset service's achievement catalogue, or nothing before it has been loaded.
const data::AchievementCatalogue* loadedCatalogue() {
  data::AssetManager& assets = data::AssetManager::instance();
  return assets.isLoaded(data::AssetManager::LoadFlag::achievements) ? &assets.achievements() : nullptr;
}

}  // namespace

Player::Player() {
  if (const data::AchievementCatalogue* catalogue = loadedCatalogue()) achievements = *catalogue;
}

void Player::encodeWithCoder(archive::KeyedArchiver& coder) const {
  if (userName) coder.encodeString(*userName, "userName");
  if (gcName) coder.encodeString(*gcName, "gcName");
  coder.encodeArray(highScores, "highScores");
  // A profile made before the catalogue was loaded has no dictionary of its own; it archives the catalogue's live
  // progress all the same, or a first session's achievements would be missing from its save.
  const data::AchievementCatalogue* live = achievements ? &*achievements : loadedCatalogue();
  if (uncataloguedAchievements.empty()) {
    if (live) coder.encodeDictionary(*live, "achievements");
  } else {
    data::AchievementCatalogue archived = uncataloguedAchievements;
    if (live) {
      for (const auto& [identifier, achievement] : *live) archived[identifier] = achievement;
    }
    coder.encodeDictionary(archived, "achievements");
  }
  coder.encodeUnsignedNumber(highScore, "highScore");
  coder.encodeInt32(level, "level");
  coder.encodeInt32(currentTip, "currentTip");
  coder.encodeInt32(longestCombo, "longestCombo");
  coder.encodeBool(runBefore, "runBefore");
}

std::shared_ptr<Player> Player::initWithCoder(archive::KeyedUnarchiver& coder) {
  auto player = std::make_shared<Player>();
  player->userName = coder.decodeString("userName");
  player->gcName = coder.decodeString("gcName");
  player->highScores = coder.decodeArray<ScoreItem>("highScores").value_or(std::vector<std::shared_ptr<ScoreItem>>{});
  player->highScore = coder.decodeUnsignedNumber("highScore");
  player->level = coder.decodeInt32("level");
  player->currentTip = coder.decodeInt32("currentTip");
  player->longestCombo = coder.decodeInt32("longestCombo");
  player->runBefore = coder.decodeBool("runBefore");

  // Always the whole catalogue, under each achievement's own identifier.
  data::AchievementCatalogue dictionary;
  for (const auto& [identifier, achievement] : data::AssetManager::instance().achievements())
    dictionary[achievement->identifier] = achievement;
  // Each archived achievement decodes as the catalogue's own object with its progress written in; copying covers
  // an archived object that is not the catalogue's. Identifiers the catalogue lacks are kept aside as read.
  if (auto archived = coder.decodeDictionary<data::Achievement>("achievements")) {
    for (const auto& [key, decoded] : *archived) {
      if (decoded->identifier.empty()) continue;
      auto shared = dictionary.find(decoded->identifier);
      if (shared == dictionary.end()) {
        player->uncataloguedAchievements[decoded->identifier] = decoded;
        continue;
      }
      if (shared->second == decoded) continue;
      shared->second->value = decoded->value;
      shared->second->achieved = decoded->achieved;
      shared->second->shown = decoded->shown;
    }
  }
  player->achievements = std::move(dictionary);
  return player;
}

}  // namespace profile
