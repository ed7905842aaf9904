// sound_baker <recipe.json> <output folder>
// Bakes one recipe of resources/Sounds: an effect recipe gives one ".caf" per variant, a song recipe one ".m4a"
// loop. Each file is written under a temporary name and renamed when complete, so a failed bake leaves nothing
// that looks finished.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "caf_writer.h"
#include "effect.h"
#include "m4a_writer.h"
#include "song.h"

namespace fs = std::filesystem;
using namespace sound_baker;

namespace {

using Writer = std::function<bool(const std::string&, std::string&)>;

bool writeAtomically(const fs::path& target, const Writer& write) {
  const fs::path partial = target.parent_path() / (target.stem().string() + ".part" + target.extension().string());
  std::string error;
  if (!write(partial.string(), error)) {
    std::fprintf(stderr, "sound_baker: %s: %s\n", target.c_str(), error.c_str());
    std::error_code ignored;
    fs::remove(partial, ignored);
    return false;
  }
  std::error_code renameError;
  fs::rename(partial, target, renameError);
  if (renameError) {
    std::fprintf(stderr, "sound_baker: %s: %s\n", target.c_str(), renameError.message().c_str());
    return false;
  }
  return true;
}

bool bakeEffects(const nlohmann::json& spec, const fs::path& folder) {
  const EffectRecipe recipe = parseEffect(spec);
  for (const Variant& variant : recipe.variants) {
    const std::vector<float> sound = bakeEffect(recipe, variant);
    if (sound.empty()) {
      std::fprintf(stderr, "sound_baker: %s is silent\n", variant.file.c_str());
      return false;
    }
    const fs::path target = folder / (variant.file + ".caf");
    if (!writeAtomically(target,
                         [&](const std::string& path, std::string& error) { return writeCaf(path, sound, error); })) {
      return false;
    }
  }
  return true;
}

bool bakeSong(const nlohmann::json& spec, const fs::path& folder) {
  const Song song = parseSong(spec);
  const std::vector<float> loop = renderSong(song);
  const fs::path target = folder / (song.file + ".m4a");
  return writeAtomically(target,
                         [&](const std::string& path, std::string& error) { return writeM4a(path, loop, error); });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: sound_baker <recipe.json> <output folder>\n");
    return 2;
  }
  const fs::path recipePath = argv[1];
  const fs::path folder = argv[2];
  try {
    std::ifstream in(recipePath);
    if (!in) {
      std::fprintf(stderr, "sound_baker: cannot read %s\n", recipePath.c_str());
      return 1;
    }
    const nlohmann::json spec = nlohmann::json::parse(in);
    fs::create_directories(folder);
    const bool baked = spec.contains("song") ? bakeSong(spec, folder) : bakeEffects(spec, folder);
    return baked ? 0 : 1;
  } catch (const std::exception& error) {
    // Recipe mistakes (bad JSON, unknown keys, wrong types) end here, named with the recipe's path.
    std::fprintf(stderr, "sound_baker: %s: %s\n", recipePath.c_str(), error.what());
    return 1;
  }
}
