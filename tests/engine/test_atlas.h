#pragma once
// Tiny atlases written by the tests themselves: ".pvr.ccz" textures and ".plist" frame lists in the bundle's
// formats (see the notes in src/engine/pvr_ccz.h and src/engine/sprite_frame_cache.cpp).
#include <filesystem>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/image.h"

namespace render_testing {

// The container bytes of an RGBA8888 image, with the premultiplied flag as given.
std::string pvrCczBytes(const engine::Image& image, bool premultipliedFlag);
// Assembles a container from a payload of the caller's making (for broken files).
std::string cczContainer(const std::string& payload, uint16_t compression = 0);
// The 52-byte texture header followed by the pixels.
std::string pvrPayload(const engine::Image& image, bool premultipliedFlag);

struct AtlasFrame {
  std::string name;
  engine::Rect frame;  // pixels, from the top-left, unrotated width and height
  bool rotated = false;
  engine::Vec2 offset;
  engine::Size sourceSize;
};
std::string frameListXml(const std::vector<AtlasFrame>& frames, const std::string& textureFileName,
                         engine::Size textureSize);

void writeBytes(const std::filesystem::path& file, const std::string& bytes);

}  // namespace render_testing
