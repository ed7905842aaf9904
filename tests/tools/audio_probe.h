#pragma once
// Decodes the bundle's sound files the way the game's sound service reads them, for checks on their content.
#include <filesystem>
#include <optional>
#include <vector>

namespace tools_test {

struct DecodedSound {
  int channels = 0;
  int sampleRate = 0;
  int sndfileFormat = 0;       // libsndfile's format word for files it reads; 0 for compressed files
  std::vector<float> samples;  // interleaved, -1..1

  double seconds() const;
  float peak() const;
  // Root mean square over the frames [first, first + count), all channels.
  float rms(size_t firstFrame, size_t frameCount) const;
  size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
};

// A ".caf" (or any file libsndfile reads).
std::optional<DecodedSound> decodeWithSndfile(const std::filesystem::path& path);
// An ".m4a" (AAC) through the sound service's own decoder, as float.
std::optional<DecodedSound> decodeCompressed(const std::filesystem::path& path);

}  // namespace tools_test
