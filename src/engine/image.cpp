#include "engine/image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/image_file_limits.h"
#include "os/files.h"
#include "os/log.h"

namespace engine {

void Image::premultiply() {
  if (premultiplied) return;
  for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
    const unsigned a = pixels[i + 3];
    for (size_t k = 0; k < 3; ++k) pixels[i + k] = static_cast<uint8_t>((pixels[i + k] * a + 127) / 255);
  }
  premultiplied = true;
}

void Image::unpremultiply() {
  if (!premultiplied) return;
  for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
    const unsigned a = pixels[i + 3];
    if (a == 0 || a == 255) continue;
    for (size_t k = 0; k < 3; ++k) {
      pixels[i + k] = static_cast<uint8_t>(std::min(255u, (pixels[i + k] * 255u + a / 2) / a));
    }
  }
  premultiplied = false;
}

void Image::flipVertically() {
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> swap(row);
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* top = pixels.data() + y * row;
    uint8_t* bottom = pixels.data() + (height - 1 - y) * row;
    std::memcpy(swap.data(), top, row);
    std::memcpy(top, bottom, row);
    std::memcpy(bottom, swap.data(), row);
  }
}

namespace {

// The decoder trusts what chunk headers declare and allocates it before reading: a few bytes could make it reserve
// gigabytes. So the file is walked first: a PNG signature, IHDR first, every chunk inside the file, a size of at
// most kMaxImageSide a side, and no more pixels than the image data could inflate to at one bit a pixel.
const char* implausiblePng(std::string_view bytes) {
  static constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  if (bytes.size() < sizeof kSignature || std::memcmp(data, kSignature, sizeof kSignature) != 0) {
    return "not a PNG file";
  }
  uint64_t width = 0, height = 0, imageData = 0;
  for (size_t at = sizeof kSignature; at < bytes.size();) {
    if (bytes.size() - at < 12) return "chunk cut short";
    const uint32_t length = bigEndian32(data + at);
    if (length > bytes.size() - at - 12) return "chunk longer than the file";
    const std::string_view type(bytes.data() + at + 4, 4);
    if (at == sizeof kSignature) {
      if (type != "IHDR" || length < 8) return "no header chunk";
      width = bigEndian32(data + at + 8);
      height = bigEndian32(data + at + 12);
    }
    if (type == "IDAT") imageData += length;
    at += 12 + size_t(length);
    if (type == "IEND") break;
  }
  if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide) return "bad image size";
  if (width * height > imageData * kMaxDeflateRatio * 8) return "image data too short for its size";
  return nullptr;
}

}  // namespace

std::optional<Image> decodePNG(std::string_view bytes, const std::string& name) {
  if (const char* why = implausiblePng(bytes)) {
    platform::logf("#Error: cannot decode image %s: %s", name.c_str(), why);
    return std::nullopt;
  }
  int width = 0, height = 0, channels = 0;
  stbi_uc* decoded = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                           static_cast<int>(bytes.size()), &width, &height, &channels, 4);
  if (decoded == nullptr) {
    platform::logf("#Error: cannot decode image %s: %s", name.c_str(), stbi_failure_reason());
    return std::nullopt;
  }
  Image image;
  image.width = width;
  image.height = height;
  image.pixels.assign(decoded, decoded + static_cast<size_t>(width) * height * 4);
  stbi_image_free(decoded);
  return image;
}

bool writePNG(const Image& image, const std::filesystem::path& file) {
  Image straight = image;
  straight.unpremultiply();
  std::string bytes;
  auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  if (image.width <= 0 || image.height <= 0 ||
      stbi_write_png_to_func(append, &bytes, straight.width, straight.height, 4, straight.pixels.data(),
                             straight.width * 4) == 0 ||
      !platform::writeFileAtomically(file, bytes)) {
    platform::logf("#Error: cannot write image %s", file.string().c_str());
    return false;
  }
  return true;
}

}  // namespace engine
