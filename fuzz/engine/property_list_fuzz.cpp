// Any bytes as a frame list: the property-list reader and the sprite-frame reader over it never crash, and a list
// that loads can be removed again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/image.h"
#include "engine/property_list.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture2d.h"
#include "fuzz_input.h"

namespace {

// Reads every value the way a caller would, so a malformed tree cannot hide behind an unread branch.
size_t walk(const engine::PlistValue& value) {
  size_t seen = 1;
  if (const auto* text = value.asString()) {
    seen += engine::parsePlistRect(*text).has_value() + engine::parsePlistPoint(*text).has_value() +
            engine::parsePlistSize(*text).has_value();
  }
  seen += value.asNumber().has_value() + value.asBool().has_value();
  if (const auto* dictionary = value.asDictionary()) {
    for (const auto& [key, entry] : *dictionary) seen += walk(entry) + key.size();
  }
  if (const auto* array = value.asArray()) {
    for (const auto& entry : *array) seen += walk(entry);
  }
  return seen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::silenceLog();
  // Frames only keep a pointer to their texture; a small one made once stands for every atlas.
  static const auto texture = engine::Texture2D::create(engine::Image{2, 2, engine::PixelBytes(16, 255), false});

  std::string error;
  if (const auto root = engine::parsePropertyList(fuzz::asText(data, size), error)) {
    if (walk(*root) == 0) std::abort();
  } else if (error.empty()) {
    std::abort();  // a refused list always says why
  }

  auto& frames = engine::SpriteFrameCache::instance();
  const std::string file = fuzz::writeInputFile(fuzz::asText(data, size), "frames.plist").string();
  if (frames.addSpriteFramesWithFile(file, texture)) frames.removeSpriteFramesFromFile(file);
  return 0;
}
