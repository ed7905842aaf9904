// atlas_packer: bakes one atlas at one density from SVG sources.
//
//   atlas_packer --name NAME --suffix SUFFIX --zoom N --out DIR [--untrimmed-from SKELETON.json ...] SVG...
//
// Each SVG becomes the frame named by its file stem. Frames that a skeleton draws keep their full canvas (the
// skeleton stretches a frame over its attachment's quad, so a trim would distort it); other frames are trimmed to
// their opaque pixels. Writes DIR/NAME SUFFIX.plist and DIR/NAME SUFFIX.pvr.ccz.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "atlas_format/frame_list.h"
#include "atlas_format/pvr_ccz.h"
#include "atlas_format/skeleton_regions.h"
#include "packer.h"
#include "rasterizer.h"

namespace fs = std::filesystem;

namespace {

constexpr int kPadding = 2;
// Clear columns the engine may skip, which costs it a second draw call: worth it from a quarter of the frame's
// width and 8 pixels at 1x.
constexpr int kSkippedShareOfWidth = 4;
constexpr int kSkippedColumnsAt1x = 8;
// An opaque rectangle the engine may draw without blending, which splits the frame into more quads: worth naming
// from a quarter of the frame's area and 16 pixels a side at 1x.
constexpr int kOpaqueShareOfArea = 4;
constexpr int kLeastOpaqueSideAt1x = 16;
constexpr int kMaxSide = 8192;

struct Options {
  std::string name, suffix;
  int zoom = 1;
  fs::path outDir;
  std::vector<fs::path> skeletons;
  std::vector<fs::path> svgs;
};

int fail(const std::string& message) {
  std::fprintf(stderr, "atlas_packer: %s\n", message.c_str());
  return 1;
}

bool parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (arg == "--name") options.name = value();
    else if (arg == "--suffix") options.suffix = value();
    else if (arg == "--zoom") options.zoom = std::atoi(value().c_str());
    else if (arg == "--out") options.outDir = value();
    else if (arg == "--untrimmed-from") options.skeletons.emplace_back(value());
    else if (arg.rfind("--", 0) == 0) return false;
    else options.svgs.emplace_back(arg);
  }
  return !options.name.empty() && options.zoom > 0 && !options.outDir.empty() && !options.svgs.empty();
}

// Writes next to the target and renames, so an interrupted bake never leaves half a file behind.
bool writeFile(const fs::path& path, const void* data, std::size_t size) {
  const fs::path temporary = path.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) return false;
  }
  std::error_code ec;
  fs::rename(temporary, path, ec);
  return !ec;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse(argc, argv, options)) {
    return fail("usage: --name NAME --suffix SUFFIX --zoom N --out DIR [--untrimmed-from JSON ...] SVG...");
  }

  std::set<std::string> untrimmed;
  for (const fs::path& skeleton : options.skeletons) {
    std::string error;
    auto frames = atlas::regionFramesOf(skeleton, error);
    if (!frames) return fail(error);
    untrimmed.insert(frames->begin(), frames->end());
  }

  std::map<std::string, fs::path> seen;
  for (const fs::path& svg : options.svgs) {
    auto [it, fresh] = seen.emplace(svg.stem().string(), svg);
    if (!fresh)
      return fail("two sources for frame \"" + it->first + "\": " + it->second.string() + ", " + svg.string());
  }

  std::string error;
  const int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  auto images = atlas::rasterizeAll(options.svgs, options.zoom, jobs, error);
  if (!images) return fail(error);

  std::vector<atlas::Rect> kept(images->size());
  std::vector<std::pair<int, int>> sizes;
  for (std::size_t i = 0; i < images->size(); ++i) {
    atlas::Image& image = (*images)[i];
    atlas::premultiply(image);
    const bool trim = !untrimmed.contains(options.svgs[i].stem().string());
    kept[i] = trim ? atlas::opaqueBounds(image) : atlas::Rect{0, 0, image.width, image.height};
    sizes.emplace_back(kept[i].width, kept[i].height);
  }

  auto packing = atlas::packRects(sizes, kPadding, kMaxSide);
  if (!packing) return fail("atlas \"" + options.name + "\" does not fit a " + std::to_string(kMaxSide) + " texture");

  atlas::Image texture(packing->width, packing->height);
  atlas::FrameList list;
  const std::string base = options.name + options.suffix;
  list.textureFileName = base + ".pvr.ccz";
  list.textureWidth = texture.width;
  list.textureHeight = texture.height;
  for (std::size_t i = 0; i < images->size(); ++i) {
    const atlas::Image& image = (*images)[i];
    const atlas::Rect& trimmed = kept[i];
    const atlas::Rect& place = packing->places[i];
    atlas::blit(image, trimmed, texture, place.x, place.y);
    atlas::FrameEntry entry;
    entry.name = options.svgs[i].stem().string();
    entry.frame = place;
    entry.sourceColorRect = trimmed;
    entry.sourceWidth = image.width;
    entry.sourceHeight = image.height;
    entry.offsetX = trimmed.x + trimmed.width / 2.0 - image.width / 2.0;
    entry.offsetY = image.height / 2.0 - (trimmed.y + trimmed.height / 2.0);
    const auto clear = atlas::widestClearColumns(image, trimmed);
    const int clearWidth = clear ? clear->end - clear->first : 0;
    if (clearWidth * kSkippedShareOfWidth >= trimmed.width && clearWidth >= kSkippedColumnsAt1x * options.zoom)
      entry.clearColumns = clear;
    // Premultiplying left alpha as it was, so opaque here is opaque in the source.
    const auto opaque = atlas::largestOpaqueRect(image, trimmed);
    const int leastSide = kLeastOpaqueSideAt1x * options.zoom;
    if (opaque && opaque->width * opaque->height * kOpaqueShareOfArea >= trimmed.width * trimmed.height &&
        opaque->width >= leastSide && opaque->height >= leastSide)
      entry.opaqueRect = opaque;
    list.frames.push_back(entry);
  }

  std::error_code ec;
  fs::create_directories(options.outDir, ec);
  const auto pvr = atlas::encodePvrCcz(texture, true);
  const std::string plist = atlas::writeFrameList(list);
  if (!writeFile(options.outDir / (base + ".pvr.ccz"), pvr.data(), pvr.size()) ||
      !writeFile(options.outDir / (base + ".plist"), plist.data(), plist.size())) {
    return fail("cannot write " + (options.outDir / base).string());
  }
  return 0;
}
