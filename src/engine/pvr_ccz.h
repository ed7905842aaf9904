#pragma once
// Reader of the bundle's compressed atlas textures (".pvr.ccz").
//
// Format (written by the project's atlas packer; both sides follow this note):
//   Outer header, integers big-endian:
//     bytes 0..3    magic "CCZ!"
//     bytes 4..5    u16 compression type, 0 = zlib
//     bytes 6..7    u16 version, 2
//     bytes 8..11   u32 reserved, 0
//     bytes 12..15  u32 length of the uncompressed payload
//     bytes 16..    one zlib stream (compress2) of the payload
//   Payload: a 52-byte texture header of little-endian u32 fields, then the pixels:
//     headerLength (52), height, width, mipmapCount (0),
//     flags (pixel type 0x12 = RGBA8888 in the low byte; bit 0x8000 = premultiplied alpha; no other flags),
//     dataLength (= width * height * 4), bitsPerPixel (32),
//     redMask 0x000000ff, greenMask 0x0000ff00, blueMask 0x00ff0000, alphaMask 0xff000000,
//     tag "PVR!" (the bytes 'P','V','R','!' read as a little-endian u32), surfaceCount (1)
//   then width * height RGBA8888 pixels, rows top to bottom, premultiplied when the flag says so.
// Rejected, with one log line and no image: wrong magic, unknown compression, inflate error, payload length
// mismatch, a payload length above what the compressed bytes can inflate to (checked before anything is
// allocated), inconsistent header (dataLength != w*h*4, w or h 0 or above 8192, wrong headerLength or tag).
#include <optional>
#include <string>
#include <string_view>

#include "engine/image.h"

namespace engine {

std::optional<Image> decodePvrCcz(std::string_view bytes, const std::string& name);

}  // namespace engine
