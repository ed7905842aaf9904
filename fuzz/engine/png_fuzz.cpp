// Any bytes as a PNG image: never a crash, and an image that decodes has exactly the pixels its size says, within
// the texture limit, the same on every decode.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/image.h"
#include "engine/image_file_limits.h"
#include "fuzz_input.h"

namespace {

// The decoder refuses a chunk whose CRC does not match, so nearly every mutation would stop there. Each input is
// therefore decoded a second time with every chunk's CRC made right, which takes the mutations on to what lies
// behind: inflating, filters, interlacing, palettes and the conversions to RGBA.
std::string withCrcsMadeRight(std::string bytes) {
  const auto* data = reinterpret_cast<unsigned char*>(bytes.data());
  for (size_t at = 8; bytes.size() >= at + 12;) {
    const uint32_t length = engine::bigEndian32(data + at);
    if (length > bytes.size() - at - 12) break;
    const uint32_t crc = static_cast<uint32_t>(crc32(0, data + at + 4, length + 4));
    for (int i = 0; i < 4; ++i) bytes[at + 8 + length + i] = static_cast<char>(crc >> (24 - 8 * i));
    at += 12 + size_t(length);
  }
  return bytes;
}

void decode(std::string_view bytes) {
  auto image = engine::decodePNG(bytes, "fuzz.png");
  if (!image) return;
  if (image->width <= 0 || image->height <= 0 || image->width > int(engine::kMaxImageSide) ||
      image->height > int(engine::kMaxImageSide) ||
      image->pixels.size() != size_t(image->width) * size_t(image->height) * 4) {
    std::abort();
  }
  // Pixels made from memory the file never filled would differ from one decode to the next.
  const auto again = engine::decodePNG(bytes, "fuzz.png");
  if (!again || again->pixels != image->pixels) std::abort();
  image->premultiply();
  image->flipVertically();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::silenceLog();
  const std::string_view bytes = fuzz::asText(data, size);
  decode(bytes);
  const std::string repaired = withCrcsMadeRight(std::string(bytes));
  if (repaired != bytes) decode(repaired);
  return 0;
}
