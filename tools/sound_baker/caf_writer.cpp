/*
 * Writes mono float samples to a CAF file through libsndfile at kSampleRate as 16-bit
 * little-endian PCM, opening the file, filling it in one write call and then closing it.
 */
#include "caf_writer.h"

#include <sndfile.h>

#include "voice.h"

namespace sound_baker {

bool writeCaf(const std::string& path, const std::vector<float>& mono, std::string& error) {
  SF_INFO info{};
  info.samplerate = kSampleRate;
  info.channels = 1;
  info.format = SF_FORMAT_CAF | SF_FORMAT_PCM_16 | SF_ENDIAN_LITTLE;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) {
    error = sf_strerror(nullptr);
    return false;
  }
  // Float samples are scaled to the full 16-bit range and clipped, not wrapped.
  sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  const sf_count_t written = sf_write_float(file, mono.data(), static_cast<sf_count_t>(mono.size()));
  // A short write counts as a failure; the file is still closed, and libsndfile's message for this
  // handle is passed back.
  const bool complete = written == static_cast<sf_count_t>(mono.size());
  if (!complete) error = sf_strerror(file);
  sf_close(file);
  return complete;
}

}  // namespace sound_baker
