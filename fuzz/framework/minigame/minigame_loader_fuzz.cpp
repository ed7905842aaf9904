// Any bytes as a minigame definition: the loader never crashes, and every kind it gives has its assets.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "framework/minigame/minigame_loader.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::silenceLog();
  framework::minigame::MinigameLoader loader;
  framework::menu::XmlParseError error;
  for (const auto& kind : loader.loadMinigameData(fuzz::asText(data, size), &error)) {
    if (!kind) std::abort();
    for (const auto& asset : kind->textureAssets) {
      if (!asset) std::abort();
    }
    for (const auto& asset : kind->textAssets) {
      if (!asset) std::abort();
    }
  }
  return 0;
}
