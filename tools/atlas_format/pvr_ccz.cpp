/*
 * Packs an Image into the CCZ container and reads it back. encodePvrCcz writes thirteen 32-bit
 * header fields and the raw pixels, zlib-compresses that payload, and prefixes a 16-byte
 * big-endian header ending in the uncompressed payload length. decodePvrCcz walks the same layout
 * backwards: it checks the outer header, inflates into a buffer of exactly the announced length,
 * then checks the inner header against that length before copying the pixels out.
 */
#include "pvr_ccz.h"

#include <zlib.h>

namespace atlas {
namespace {

constexpr std::uint32_t kHeaderLength = 52;
constexpr std::uint32_t kPixelTypeRgba8888 = 0x12;
constexpr std::uint32_t kPremultipliedFlag = 0x8000;
// Caps each side so that width * height * 4 stays within 32 bits: 8192 * 8192 * 4 is 2^28.
constexpr std::uint32_t kMaxSide = 8192;

// Appends the low `bytes` bytes of value, most significant first; used only for the CCZ header.
void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void putLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Reads `bytes` bytes starting at `at`, most significant first; the caller must make sure they lie
// inside `in`.
std::uint32_t bigEndianAt(const std::vector<std::uint8_t>& in, std::size_t at, int bytes) {
  std::uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) value = (value << 8) | in[at + i];
  return value;
}

std::uint32_t littleEndianAt(const std::vector<std::uint8_t>& in, std::size_t at) {
  return in[at] | (in[at + 1] << 8) | (in[at + 2] << 16) | (static_cast<std::uint32_t>(in[at + 3]) << 24);
}

// Packed so that, written little-endian, the four bytes read P, V, R, ! in file order.
std::uint32_t tagPvr() { return 'P' | ('V' << 8) | ('R' << 16) | (static_cast<std::uint32_t>('!') << 24); }

}  // namespace

std::vector<std::uint8_t> encodePvrCcz(const Image& image, bool premultiplied) {
  const auto w = static_cast<std::uint32_t>(image.width);
  const auto h = static_cast<std::uint32_t>(image.height);
  std::vector<std::uint8_t> payload;
  payload.reserve(kHeaderLength + image.pixels.size());
  // Thirteen fields of four bytes fill exactly kHeaderLength; decodePvrCcz checks the ones at byte
  // offsets 0, 4, 8, 16, 20 and 44.
  for (std::uint32_t field : {kHeaderLength, h, w, 0u, kPixelTypeRgba8888 | (premultiplied ? kPremultipliedFlag : 0u),
                              w * h * 4, 32u, 0x000000ffu, 0x0000ff00u, 0x00ff0000u, 0xff000000u, tagPvr(), 1u}) {
    putLittleEndian(payload, field);
  }
  payload.insert(payload.end(), image.pixels.begin(), image.pixels.end());

  uLongf packedLength = compressBound(payload.size());
  std::vector<std::uint8_t> packed(packedLength);
  compress2(packed.data(), &packedLength, payload.data(), payload.size(), Z_BEST_COMPRESSION);
  packed.resize(packedLength);

  std::vector<std::uint8_t> out{'C', 'C', 'Z', '!'};
  putBigEndian(out, 0, 2);  // zlib
  putBigEndian(out, 2, 2);  // version
  putBigEndian(out, 0, 4);  // reserved
  // The uncompressed length, which the decoder uses to size its inflate buffer.
  putBigEndian(out, static_cast<std::uint32_t>(payload.size()), 4);
  out.insert(out.end(), packed.begin(), packed.end());
  return out;
}

std::optional<DecodedTexture> decodePvrCcz(const std::vector<std::uint8_t>& bytes, std::string& error) {
  if (bytes.size() < 16 || bytes[0] != 'C' || bytes[1] != 'C' || bytes[2] != 'Z' || bytes[3] != '!') {
    error = "not a CCZ container (bad magic)";
    return std::nullopt;
  }
  if (bigEndianAt(bytes, 4, 2) != 0) {
    error = "unknown CCZ compression type";
    return std::nullopt;
  }
  const std::uint32_t payloadLength = bigEndianAt(bytes, 12, 4);
  if (payloadLength < kHeaderLength) {
    error = "CCZ payload shorter than the texture header";
    return std::nullopt;
  }
  std::vector<std::uint8_t> payload(payloadLength);
  // uncompress fails when the stream would inflate past this buffer, so only a shorter stream can
  // reach the length check below.
  uLongf unpackedLength = payloadLength;
  if (uncompress(payload.data(), &unpackedLength, bytes.data() + 16, bytes.size() - 16) != Z_OK) {
    error = "CCZ inflate failed or payload length mismatch";
    return std::nullopt;
  }
  if (unpackedLength != payloadLength) {
    error = "CCZ payload length mismatch";
    return std::nullopt;
  }
  const std::uint32_t height = littleEndianAt(payload, 4);
  const std::uint32_t width = littleEndianAt(payload, 8);
  const std::uint32_t flags = littleEndianAt(payload, 16);
  const std::uint32_t dataLength = littleEndianAt(payload, 20);
  // Besides the tag and pixel type, only the premultiplied bit may be set among the other flag
  // bits, and the payload is tied to the sides: a 2x3 texture needs dataLength 24 and
  // payloadLength 76, which lets the copy below fill the image exactly.
  if (littleEndianAt(payload, 0) != kHeaderLength || littleEndianAt(payload, 44) != tagPvr() || width == 0 ||
      height == 0 || width > kMaxSide || height > kMaxSide || (flags & 0xff) != kPixelTypeRgba8888 ||
      (flags & ~(0xffu | kPremultipliedFlag)) != 0 || dataLength != width * height * 4 ||
      payloadLength != kHeaderLength + dataLength) {
    error = "inconsistent PVR texture header";
    return std::nullopt;
  }
  DecodedTexture texture{Image(static_cast<int>(width), static_cast<int>(height)), (flags & kPremultipliedFlag) != 0};
  std::copy(payload.begin() + kHeaderLength, payload.end(), texture.image.pixels.begin());
  return texture;
}

}  // namespace atlas
