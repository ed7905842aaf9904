#pragma once
// Reading sound files into 16-bit PCM for OpenAL buffers. Each reader logs its own failure line and returns nothing;
// a file whose data stops short of what its header announces is refused, so no buffer ever holds unread memory.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace audio {

struct PcmSound {
  std::vector<int16_t> samples;  // interleaved frames
  int channels = 0;              // 1 or 2
  int sampleRate = 0;            // the file's own rate
};

// A ".caf" file (libsndfile), converted to 16-bit; mono and stereo files are accepted.
std::optional<PcmSound> readCafFile(const std::filesystem::path& path);

// A compressed file such as ".m4a" (FFmpeg): decoded at its own rate, mono when it has one channel, stereo otherwise.
std::optional<PcmSound> decodeCompressedFile(const std::filesystem::path& path);

}  // namespace audio
