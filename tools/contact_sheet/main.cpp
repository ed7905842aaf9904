// contact_sheet: turns baked atlases into PNGs a person can look at.
//
//   contact_sheet OUT_DIR ATLAS_DIR NAME...
//
// For each NAME, reads ATLAS_DIR/NAME.plist and its texture, undoes the premultiplied alpha over a grey
// checkerboard (so both dark and light art stay visible) and outlines every frame, then writes OUT_DIR/NAME.png.
#include <stb_image_write.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "atlas_format/frame_list.h"
#include "atlas_format/pvr_ccz.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Premultiplied source over an opaque checkerboard: out = src + (1 - a) * background.
void compositeOverCheckerboard(atlas::Image& image) {
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      std::uint8_t* p = image.at(x, y);
      const int background = ((x / 16 + y / 16) % 2) ? 96 : 140;
      for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(p[c] + (255 - p[3]) * background / 255);
      p[3] = 255;
    }
  }
}

void outline(atlas::Image& image, const atlas::Rect& r) {
  auto mark = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
    std::uint8_t* p = image.at(x, y);
    p[0] = 255, p[1] = 0, p[2] = 255;
  };
  for (int x = r.x - 1; x <= r.x + r.width; ++x) mark(x, r.y - 1), mark(x, r.y + r.height);
  for (int y = r.y - 1; y <= r.y + r.height; ++y) mark(r.x - 1, y), mark(r.x + r.width, y);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: contact_sheet OUT_DIR ATLAS_DIR NAME...\n");
    return 1;
  }
  const fs::path outDir = argv[1], atlasDir = argv[2];
  fs::create_directories(outDir);
  for (int i = 3; i < argc; ++i) {
    const std::string name = argv[i];
    std::string error;
    const auto plist = readAll(atlasDir / (name + ".plist"));
    auto list = atlas::readFrameList(std::string(plist.begin(), plist.end()), error);
    if (!list) {
      std::fprintf(stderr, "contact_sheet: %s.plist: %s\n", name.c_str(), error.c_str());
      return 1;
    }
    auto texture = atlas::decodePvrCcz(readAll(atlasDir / list->textureFileName), error);
    if (!texture) {
      std::fprintf(stderr, "contact_sheet: %s: %s\n", list->textureFileName.c_str(), error.c_str());
      return 1;
    }
    atlas::Image& image = texture->image;
    compositeOverCheckerboard(image);
    for (const atlas::FrameEntry& frame : list->frames) outline(image, frame.frame);
    const fs::path out = outDir / (name + ".png");
    if (!stbi_write_png(out.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4)) {
      std::fprintf(stderr, "contact_sheet: cannot write %s\n", out.c_str());
      return 1;
    }
  }
  return 0;
}
