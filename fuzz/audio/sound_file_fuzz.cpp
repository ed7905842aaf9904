// Any bytes as a sound file of one kind (ZORPA_FUZZ_READER reads ZORPA_FUZZ_FILE): never a crash, and a sound
// that reads holds whole frames of one or two channels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "audio/sound_file.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::silenceLog();
  const auto sound = audio::ZORPA_FUZZ_READER(fuzz::writeInputFile(fuzz::asText(data, size), ZORPA_FUZZ_FILE));
  if (sound && (sound->channels < 1 || sound->channels > 2 || sound->samples.size() % sound->channels != 0)) {
    std::abort();
  }
  return 0;
}
