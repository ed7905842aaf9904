#pragma once
// The records of a minigame kind as the minigame definition file describes it: its assets (pictures and texts,
// found by a type word), atlases, levels and reward values, and a record placing a kind on a world map.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/geometry.h"

namespace engine {
class Node;
class SpriteFrame;
}  // namespace engine

namespace framework::minigame {

// A named value of an asset: an int, a float or a text.
using MinigameValue = std::variant<int, float, std::string>;

struct MinigameAsset {
  // A picture's sprite frame name, or the text shown; absent when the file gave none, while an empty element
  // gives an empty text.
  std::optional<std::string> name;
  std::string type;    // the word users look the asset up by ("intro", "mgclock", "mgnumber")
  std::string idName;  // stored only
  std::map<std::string, MinigameValue, std::less<>> values;
};

// The int a value holds: a float is truncated, a text is read as a leading number.
int minigameValueIntValue(const MinigameValue& value);

class MiniGameType {
 public:
  // The name of a picture asset whose type equals the word exactly; among several, a random one. Empty: none.
  std::string textureOfType(const std::string& word) const;
  // The sprite frame of that name from the sprite-frame cache, or null.
  std::shared_ptr<engine::SpriteFrame> spriteFrameOfType(const std::string& word) const;

  std::string name;
  std::vector<std::string> atlases;
  std::vector<std::shared_ptr<MinigameAsset>> textureAssets;
  std::vector<std::shared_ptr<MinigameAsset>> textAssets;
  int roadType = 0;
  std::vector<std::shared_ptr<void>> mapIcons;  // for the game using the framework; nothing here fills it
  int levels = 0;
  int runAmount = 0;  // how often the introduction was shown
  float fuelReward = 8.0f;
  float fuelPercentageReward = 0;
  float fuelPercentagePenalty = 0;
  int moneyReward = 0;
  int scoreReward = 0;
  float multiplierReward = 0.5f;
  float fuelPenalty = 3.0f;
  bool multiplierPenalty = true;
};

// A minigame kind placed on a world map (a record for the game that draws the map).
struct MiniGameMapType {
  std::weak_ptr<MiniGameType> type;
  engine::Point worldPosition;
  std::shared_ptr<engine::Node> minimapSprite;
};

}  // namespace framework::minigame
