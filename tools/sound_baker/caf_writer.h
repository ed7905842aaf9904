#pragma once
// Sound effects are stored the way the game's sound service reads them: CAF, 16-bit little-endian PCM, mono,
// 44100 Hz.
#include <string>
#include <vector>

namespace sound_baker {

// Writes the samples (-1..1); false with `error` set when the file cannot be written.
bool writeCaf(const std::string& path, const std::vector<float>& mono, std::string& error);

}  // namespace sound_baker
