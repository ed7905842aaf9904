// The seven baked atlases of the bundle at each density, read back for the art lint.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "atlas_format/frame_list.h"
#include "atlas_format/pvr_ccz.h"

namespace art_lint {

inline const std::vector<std::string> kAtlasNames = {"ninjagame", "ninjagame2",   "howtoplay", "layers",
                                                     "easyEdges", "achievements", "coinsEtc"};
inline const std::vector<std::pair<std::string, int>> kDensities = {{"", 1}, {"-hd", 2}, {"-ipadhd", 4}};

struct BakedAtlas {
  std::string name;    // e.g. "layers"
  std::string suffix;  // "", "-hd" or "-ipadhd"
  atlas::FrameList frames;
  atlas::DecodedTexture texture;
};

// Reads Atlases/<name><suffix>.plist and its texture; a failure is recorded in `problems`, one line each.
std::vector<BakedAtlas> loadBakedAtlases(const std::filesystem::path& bundleDir, std::vector<std::string>& problems);

// Frame name -> the atlas holding it, for one density.
std::map<std::string, const atlas::FrameEntry*> framesOf(const std::vector<BakedAtlas>& atlases,
                                                         const std::string& suffix);

}  // namespace art_lint
