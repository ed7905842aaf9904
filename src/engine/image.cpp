#include "engine/image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>

#include "platform/files.h"
#include "platform/log.h"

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

std::optional<Image> decodePNG(std::string_view bytes, const std::string& name) {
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
