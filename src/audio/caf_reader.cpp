#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "audio/sound_file.h"
#include "os/log.h"

namespace audio {

std::optional<PcmSound> readCafFile(const std::filesystem::path& path) {
  SF_INFO info{};
  std::unique_ptr<SNDFILE, decltype(&sf_close)> file(sf_open(path.c_str(), SFM_READ, &info), &sf_close);
  if (!file) {
    platform::logf("cannot open file: %s", path.c_str());
    return std::nullopt;
  }
  if (info.frames <= 0 || info.channels < 1 || info.channels > 2) {
    platform::logf("cannot load effect: %s", path.c_str());
    return std::nullopt;
  }
  // Read as floats in [-1, 1] whatever the file holds: 16-bit data comes back exactly, and float data is not
  // truncated to zero as a direct 16-bit read would do.
  std::vector<float> data(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
  // A short read means the data chunk was cut off: the file is damaged, and half a sound is not worth playing.
  if (sf_readf_float(file.get(), data.data(), info.frames) != info.frames) {
    platform::logf("cannot load effect: %s", path.c_str());
    return std::nullopt;
  }
  PcmSound sound;
  sound.channels = info.channels;
  sound.sampleRate = info.samplerate;
  sound.samples.resize(data.size());
  std::transform(data.begin(), data.end(), sound.samples.begin(), [](float sample) {
    return static_cast<int16_t>(std::clamp(std::lrint(sample * 32768.0f), -32768L, 32767L));
  });
  return sound;
}

}  // namespace audio
