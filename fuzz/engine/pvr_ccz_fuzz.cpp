// Any bytes as a compressed atlas texture: never a crash, never more memory than the file can hold, and an image
// that decodes has exactly the pixels its size says.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/pvr_ccz.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::silenceLog();
  const auto image = engine::decodePvrCcz(fuzz::asText(data, size), "fuzz.pvr.ccz");
  if (image && image->pixels.size() != size_t(image->width) * size_t(image->height) * 4) std::abort();
  return 0;
}
