// The engine's ".pvr.ccz" texture container: a big-endian "CCZ!" header around one zlib stream of a 52-byte
// little-endian PVR-style header and RGBA8888 rows, top to bottom.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "image.h"

namespace atlas {

std::vector<std::uint8_t> encodePvrCcz(const Image& image, bool premultiplied);

struct DecodedTexture {
  Image image;
  bool premultiplied = false;
};

// Rejects what the engine's reader rejects; `error` gets one line saying why.
std::optional<DecodedTexture> decodePvrCcz(const std::vector<std::uint8_t>& bytes, std::string& error);

}  // namespace atlas
