/*
 * Helpers over a minigame kind's assets: reading an asset value as an int, and picking a picture
 * asset by its type word and fetching its sprite frame from the sprite-frame cache.
 */
#include "framework/minigame/minigame_type.h"

#include "data/loader_rule.h"
#include "engine/sprite_frame_cache.h"
#include "os/random.h"

namespace framework::minigame {

int minigameValueIntValue(const MinigameValue& value) {
  if (const int* number = std::get_if<int>(&value)) return *number;
  // Truncation towards zero: 2.9 gives 2, and -2.9 gives -2.
  if (const float* number = std::get_if<float>(&value)) return static_cast<int>(*number);
  return data::LoaderRule::intFromString(std::get<std::string>(value)).value;
}

std::string MiniGameType::textureOfType(const std::string& word) const {
  std::vector<const MinigameAsset*> candidates;
  candidates.reserve(2);
  for (const auto& asset : textureAssets) {
    if (asset->type == word) candidates.push_back(asset.get());
  }
  if (candidates.empty()) return {};
  const MinigameAsset* chosen =
      candidates.size() == 1 ? candidates.front() : candidates[os::Random::instance().next32() % candidates.size()];
  // A chosen asset without a name also gives an empty string.
  return chosen->name.value_or(std::string{});
}

std::shared_ptr<engine::SpriteFrame> MiniGameType::spriteFrameOfType(const std::string& word) const {
  const std::string name = textureOfType(word);
  if (name.empty()) return nullptr;
  return engine::SpriteFrameCache::instance().spriteFrameByName(name);
}

}  // namespace framework::minigame
