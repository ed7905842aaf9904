#include "engine/pvr_ccz.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>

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
  os::logf("#Error: cannot read texture %s: %s", name.c_str(), why);
  return std::nullopt;
}

// A zlib stream inflated into consecutive buffers.
class Inflater {
 public:
  Inflater(const unsigned char* in, size_t length) {
    stream_.next_in = const_cast<Bytef*>(in);
    stream_.avail_in = static_cast<uInt>(length);
    ok_ = inflateInit(&stream_) == Z_OK;
  }
  ~Inflater() {
    if (ok_) inflateEnd(&stream_);
  }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;

  // Fills the buffer; the last one must end the stream exactly. Gives why not, or nothing.
  const char* fill(unsigned char* out, size_t length, bool last) {
    if (!ok_) return "inflate error";
    stream_.next_out = out;
    stream_.avail_out = static_cast<uInt>(length);
    int status = Z_OK;
    while (stream_.avail_out > 0 && status == Z_OK) status = inflate(&stream_, Z_NO_FLUSH);
    if (status == Z_STREAM_END) return stream_.avail_out == 0 && last ? nullptr : "payload length mismatch";
    if (status != Z_OK && status != Z_BUF_ERROR) return "inflate error";
    if (stream_.avail_out > 0) return "inflate error";  // the compressed bytes ran out
    if (!last) return nullptr;
    // Full: the stream must end here, with no byte more.
    unsigned char extra = 0;
    stream_.next_out = &extra;
    stream_.avail_out = 1;
    status = inflate(&stream_, Z_FINISH);
    if (status == Z_STREAM_END && stream_.avail_out == 1) return nullptr;
    return stream_.avail_out == 0 ? "payload length mismatch" : "inflate error";
  }

 private:
  z_stream stream_{};
  bool ok_ = false;
};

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

  // One stream, inflated in two parts: the texture header into a small array, then the pixels straight into the
  // image, so they are neither zero-filled first nor moved out of the header's way afterwards.
  Inflater inflater(outer + kOuterHeaderLength, bytes.size() - kOuterHeaderLength);
  unsigned char header[kTextureHeaderLength];
  if (const char* why = inflater.fill(header, sizeof header, false)) return reject(name, why);
  auto field = [&header](int index) { return littleEndian32(header + index * 4); };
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
  image.pixels.resize(dataLength);
  if (const char* why = inflater.fill(image.pixels.data(), dataLength, true)) return reject(name, why);
  return image;
}

}  // namespace engine
