/*
 * Reads back every named atlas at every density. It parses each plist's frame list, then decodes
 * the texture file that list names from the same Atlases directory. A failure at either step is
 * recorded as one problem line and only that atlas-density pair is skipped. framesOf then indexes
 * one density's frames by name across the loaded atlases.
 */
#include "baked_atlases.h"

#include <fstream>
#include <iterator>

namespace art_lint {
namespace {

// An unopened file yields an empty vector, so a missing file surfaces as readFrameList's parse
// error.
std::vector<std::uint8_t> readAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

std::vector<BakedAtlas> loadBakedAtlases(const std::filesystem::path& bundleDir, std::vector<std::string>& problems) {
  std::vector<BakedAtlas> atlases;
  for (const std::string& name : kAtlasNames) {
    for (const auto& [suffix, zoom] : kDensities) {
      const auto plistPath = bundleDir / "Atlases" / (name + suffix + ".plist");
      const auto plist = readAll(plistPath);
      std::string error;
      auto frames = atlas::readFrameList(std::string(plist.begin(), plist.end()), error);
      if (!frames) {
        problems.push_back(plistPath.string() + ": " + error);
        // Skips only this density's texture; the other densities and atlases are still tried.
        continue;
      }
      auto texture = atlas::decodePvrCcz(readAll(bundleDir / "Atlases" / frames->textureFileName), error);
      if (!texture) {
        problems.push_back(frames->textureFileName + ": " + error);
        continue;
      }
      // The texture path comes from the plist's textureFileName, resolved against the Atlases
      // directory.
      atlases.push_back({name, suffix, std::move(*frames), std::move(*texture)});
    }
  }
  return atlases;
}

std::map<std::string, const atlas::FrameEntry*> framesOf(const std::vector<BakedAtlas>& atlases,
                                                         const std::string& suffix) {
  std::map<std::string, const atlas::FrameEntry*> frames;
  for (const BakedAtlas& baked : atlases) {
    if (baked.suffix != suffix) continue;
    // emplace keeps the first atlas's entry when two atlases of one density share a frame name.
    // The pointers refer into `atlases`, which must outlive the map.
    for (const atlas::FrameEntry& frame : baked.frames.frames) frames.emplace(frame.name, &frame);
  }
  return frames;
}

}  // namespace art_lint
