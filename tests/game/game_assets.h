#pragma once
// What the loading scene loads for the game layer (shaders, achievements, sound effects, game data, atlases),
// without the saved profile or the sound device: for the tests and benchmarks that run the layer headless.
#include "data/asset_manager.h"

inline void loadGameAssets() {
  data::AssetManager& assets = data::AssetManager::instance();
  assets.loadShaders();
  assets.loadAchievements();
  assets.loadSoundEffects();
  assets.loadGeneralData();
  assets.registerGameAtlases();
}
