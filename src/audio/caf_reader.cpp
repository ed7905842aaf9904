#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <mutex>

#include "audio/sound_file.h"
#include "os/log.h"

namespace audio {

struct AudioFile {
  SNDFILE* file = nullptr;
  SF_INFO info{};
};

void AudioFileCloser::operator()(AudioFile* file) const {
  if (file->file) sf_close(file->file);
  delete file;
}

AudioFileHandle openAudioFile(const std::filesystem::path& path) {
  AudioFileHandle handle(new AudioFile);
  {
    // Every open clears, and an open that fails writes, the error and its text that libsndfile keeps for the whole
    // process (what sf_error(NULL) reports), so opens take turns. Reading an open file touches only its own handle.
    static std::mutex openingTurn;
    std::lock_guard turn(openingTurn);
    handle->file = sf_open(path.c_str(), SFM_READ, &handle->info);
  }
  if (!handle->file) {
    os::logf("cannot open file: %s", path.c_str());
    return nullptr;
  }
  return handle;
}

uint32_t audioFileSize(const AudioFile& file) {
  const auto bytes = static_cast<uint64_t>(std::max<sf_count_t>(file.info.frames, 0)) *
                     static_cast<uint64_t>(std::max(file.info.channels, 0)) * sizeof(int16_t);
  // Keeping only the low 32 bits of a larger size would read a wrong stretch of the sound; it counts as unknown.
  if (bytes == 0 || bytes > std::numeric_limits<uint32_t>::max()) {
    os::log("cannot find file size");
    return 0;
  }
  return static_cast<uint32_t>(bytes);
}

std::optional<PcmSound> readCafFile(const std::filesystem::path& path) {
  AudioFileHandle file = openAudioFile(path);
  if (!file) return std::nullopt;
  const SF_INFO& info = file->info;
  if (info.channels < 1 || info.channels > 2) {
    os::logf("cannot load effect: %s", path.c_str());
    return std::nullopt;
  }
  const uint32_t size = audioFileSize(*file);
  std::error_code error;
  const uintmax_t fileBytes = std::filesystem::file_size(path, error);
  // A compressed file's header may claim gigabytes of frames from a few kilobytes; the buffer is sized by the
  // header only once the file could hold what it claims.
  if (size == 0 || error || static_cast<uintmax_t>(info.frames) / kMaxFramesPerByte > fileBytes) {
    os::logf("cannot load effect: %s", path.c_str());
    return std::nullopt;
  }
  PcmSound sound;
  sound.channels = info.channels;
  sound.sampleRate = info.samplerate;
  sound.samples.reserve(size / sizeof(int16_t));
  // Read as floats in [-1, 1] whatever the file holds: 16-bit data comes back exactly, and float data is not
  // truncated to zero as a direct 16-bit read would do. Block by block, so only a block is held twice.
  constexpr sf_count_t kBlockFrames = 4096;
  std::vector<float> block(static_cast<size_t>(kBlockFrames * info.channels));
  for (sf_count_t done = 0; done < info.frames;) {
    const sf_count_t wanted = std::min(kBlockFrames, info.frames - done);
    // A short read means the data chunk was cut off: the file is damaged, and half a sound is not worth playing.
    if (sf_readf_float(file->file, block.data(), wanted) != wanted) {
      os::logf("cannot load effect: %s", path.c_str());
      return std::nullopt;
    }
    std::transform(
        block.begin(), block.begin() + wanted * info.channels, std::back_inserter(sound.samples),
        [](float sample) { return static_cast<int16_t>(std::clamp(std::lrint(sample * 32768.0f), -32768L, 32767L)); });
    done += wanted;
  }
  return sound;
}

}  // namespace audio
