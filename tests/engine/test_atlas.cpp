/*
 * Builds small atlases byte by byte. pvrPayload lays out a 52-byte little-endian texture header
 * followed by the raw RGBA pixels. cczContainer wraps any payload in a 16-byte big-endian header
 * and a zlib stream, and pvrCczBytes chains the two. frameListXml writes the matching
 * property-list frame list, and writeBytes stores either kind of bytes on disk.
 */
#include "engine/test_atlas.h"

#include <zlib.h>

#include <fstream>
#include <sstream>

namespace render_testing {
namespace {

// Lowest byte first: 0x12345678 is written as 78 56 34 12.
void putLittle32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
// Highest byte first; only the low 16 bits of v are written.
void putBig16(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>((v >> 8) & 0xff));
  out.push_back(static_cast<char>(v & 0xff));
}
void putBig32(std::string& out, uint32_t v) {
  for (int i = 3; i >= 0; --i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

}  // namespace

std::string pvrPayload(const engine::Image& image, bool premultipliedFlag) {
  std::string payload;
  const auto w = static_cast<uint32_t>(image.width), h = static_cast<uint32_t>(image.height);
  // Eleven 32-bit fields, 44 bytes: header length, height, width, a zero, the format flags with
  // 0x8000 added when premultiplied, the pixel byte count, 32, and one mask per byte of a pixel.
  // The tag and the trailing 1 bring the header to the 52 bytes that the first field declares.
  for (uint32_t field : {52u, h, w, 0u, 0x12u | (premultipliedFlag ? 0x8000u : 0u), w * h * 4, 32u, 0x000000ffu,
                         0x0000ff00u, 0x00ff0000u, 0xff000000u}) {
    putLittle32(payload, field);
  }
  payload += "PVR!";
  putLittle32(payload, 1);
  // Pixels are appended in their stored row order, with no padding or flipping.
  payload.append(reinterpret_cast<const char*>(image.pixels.data()), image.pixels.size());
  return payload;
}

std::string cczContainer(const std::string& payload, uint16_t compression) {
  // The buffer starts at zlib's worst-case size and is cut down to the length that compress2
  // reports.
  uLongf length = compressBound(static_cast<uLong>(payload.size()));
  std::string compressed(length, '\0');
  compress2(reinterpret_cast<Bytef*>(compressed.data()), &length, reinterpret_cast<const Bytef*>(payload.data()),
            static_cast<uLong>(payload.size()), Z_BEST_COMPRESSION);
  compressed.resize(length);
  // The header is 16 bytes: tag, compression, 2, a zero word, then the uncompressed size. Byte 15
  // is therefore the low byte of that size.
  std::string out = "CCZ!";
  putBig16(out, compression);
  putBig16(out, 2);
  putBig32(out, 0);
  putBig32(out, static_cast<uint32_t>(payload.size()));
  return out + compressed;
}

std::string pvrCczBytes(const engine::Image& image, bool premultipliedFlag) {
  return cczContainer(pvrPayload(image, premultipliedFlag));
}

std::string frameListXml(const std::vector<AtlasFrame>& frames, const std::string& textureFileName,
                         engine::Size textureSize) {
  std::ostringstream xml;
  xml << R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>frames</key>
  <dict>
)";
  for (const AtlasFrame& f : frames) {
    // The frame is centred in its source, then shifted by the offset with y flipped. For example,
    // a 2 x 2 frame of a 6 x 6 source with offset {1,-1} gets origin {3,3}.
    const engine::Vec2 trimOrigin{(f.sourceSize.width - f.frame.size.width) / 2 + f.offset.x,
                                  (f.sourceSize.height - f.frame.size.height) / 2 - f.offset.y};
    xml << "    <key>" << f.name << "</key>\n    <dict>\n"
        << "      <key>frame</key><string>{{" << f.frame.origin.x << "," << f.frame.origin.y << "},{"
        << f.frame.size.width << "," << f.frame.size.height << "}}</string>\n"
        << "      <key>offset</key><string>{" << f.offset.x << "," << f.offset.y << "}</string>\n"
        << "      <key>rotated</key>" << (f.rotated ? "<true/>" : "<false/>") << "\n"
        << "      <key>sourceColorRect</key><string>{{" << trimOrigin.x << "," << trimOrigin.y << "},{"
        << f.frame.size.width << "," << f.frame.size.height << "}}</string>\n"
        << "      <key>sourceSize</key><string>{" << f.sourceSize.width << "," << f.sourceSize.height
        << "}</string>\n    </dict>\n";
  }
  xml << "  </dict>\n  <key>metadata</key>\n  <dict>\n    <key>format</key><integer>2</integer>\n"
      << "    <key>textureFileName</key><string>" << textureFileName << "</string>\n"
      << "    <key>size</key><string>{" << textureSize.width << "," << textureSize.height << "}</string>\n"
      << "  </dict>\n</dict>\n</plist>\n";
  return xml.str();
}

void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
  // Binary mode writes the bytes without newline translation.
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << bytes;
}

}  // namespace render_testing
