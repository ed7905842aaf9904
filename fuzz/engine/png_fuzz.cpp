// Any bytes as a PNG image: never a crash, and an image that decodes has exactly the pixels its size says.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/image.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::silenceLog();
  auto image = engine::decodePNG(fuzz::asText(data, size), "fuzz.png");
  if (!image) return 0;
  if (image->width <= 0 || image->height <= 0 ||
      image->pixels.size() != size_t(image->width) * size_t(image->height) * 4) {
    std::abort();
  }
  image->premultiply();
  image->flipVertically();
  return 0;
}
