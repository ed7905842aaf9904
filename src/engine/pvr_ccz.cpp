#include "engine/pvr_ccz.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/image_file_limits.h"
#include "os/log.h"

namespace engine {
namespace {

constexpr size_t kOuterHeaderLength = 16;
constexpr uint32_t kTextureHeaderLength = 52;
constexpr uint32_t kPixelTypeMask = 0xff;
constexpr uint32_t kPixelTypeRGBA8888 = 0x12;
constexpr uint32_t kFlagPremultiplied = 0x8000;

uint32_t bigEndian16(const unsigned char* p) { return (uint32_t(p[0]) << 8) | p[1]; }
uint32_t littleEndian32(const unsigned char* p) {
  return (uint32_t(p[3]) << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
}

std::optional<Image> reject(const std::string& name, const char* why) {
  platform::logf("#Error: cannot read texture %s: %s", name.c_str(), why);
  return std::nullopt;
}

}  // namespace

std::optional<Image> decodePvrCcz(std::string_view bytes, const std::string& name) {
  const auto* outer = reinterpret_cast<const unsigned char*>(bytes.data());
  if (bytes.size() < kOuterHeaderLength || std::memcmp(outer, "CCZ!", 4) != 0) return reject(name, "not a CCZ file");
  if (bigEndian16(outer + 4) != 0) return reject(name, "unknown compression");
  const uint32_t payloadLength = bigEndian32(outer + 12);
  if (payloadLength < kTextureHeaderLength) return reject(name, "payload length mismatch");
  // Nothing is allocated for a length the file cannot hold: the largest texture we accept, and what its zlib
  // stream can inflate to at most.
  if (payloadLength > kTextureHeaderLength + uint64_t(kMaxImageSide) * kMaxImageSide * 4) {
    return reject(name, "payload length mismatch");
  }
  if (payloadLength > (bytes.size() - kOuterHeaderLength) * kMaxDeflateRatio) {
    return reject(name, "payload length larger than the file can hold");
  }

  // Inflated where the pixels stay: the header is moved out of their way afterwards, so a texture is not held
  // twice while it decodes.
  std::vector<uint8_t> payload(payloadLength);
  uLongf inflated = payloadLength;
  const int status = uncompress(payload.data(), &inflated,
                                reinterpret_cast<const Bytef*>(outer + kOuterHeaderLength),
                                static_cast<uLong>(bytes.size() - kOuterHeaderLength));
  if (status == Z_BUF_ERROR && inflated == payloadLength) return reject(name, "payload length mismatch");
  if (status != Z_OK) return reject(name, "inflate error");
  if (inflated != payloadLength) return reject(name, "payload length mismatch");

  const unsigned char* header = payload.data();
  auto field = [header](int index) { return littleEndian32(header + index * 4); };
  const uint32_t height = field(1), width = field(2), flags = field(4), dataLength = field(5);
  if (field(0) != kTextureHeaderLength || std::memcmp(header + 44, "PVR!", 4) != 0) {
    return reject(name, "bad texture header");
  }
  if ((flags & kPixelTypeMask) != kPixelTypeRGBA8888) return reject(name, "pixel format is not RGBA8888");
  if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide) {
    return reject(name, "bad texture size");
  }
  if (dataLength != width * height * 4 || payloadLength != kTextureHeaderLength + dataLength) {
    return reject(name, "pixel data length mismatch");
  }

  Image image;
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  image.premultiplied = (flags & kFlagPremultiplied) != 0;
  payload.erase(payload.begin(), payload.begin() + kTextureHeaderLength);
  image.pixels = std::move(payload);
  return image;
}

}  // namespace engine
