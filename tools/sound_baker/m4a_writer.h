#pragma once
// Music is stored as AAC in an MPEG-4 audio file (".m4a"), stereo at 44100 Hz, encoded with the native encoder.
#include <string>
#include <vector>

namespace sound_baker {

// Encodes interleaved stereo samples (-1..1); false with `error` set when encoding or writing fails.
bool writeM4a(const std::string& path, const std::vector<float>& stereo, std::string& error);

}  // namespace sound_baker
