#pragma once
// Sound files written by the tests themselves: CAF through libsndfile, AAC in an .m4a through FFmpeg's encoder.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace audio_fixtures {

// A sine tone as interleaved 16-bit frames, the same on every channel.
std::vector<int16_t> tone(int channels, int sampleRate, double seconds, double frequency = 440.0);

// A sound file in any format libsndfile writes (SF_FORMAT_FLAC | SF_FORMAT_PCM_16, say).
void writeSoundFile(const std::filesystem::path& path, const std::vector<int16_t>& samples, int channels,
                    int sampleRate, int format);

// A CAF file with 16-bit PCM, or another libsndfile subtype such as SF_FORMAT_FLOAT.
void writeCaf(const std::filesystem::path& path, const std::vector<int16_t>& samples, int channels, int sampleRate,
              int subtype = 0x0002 /* SF_FORMAT_PCM_16 */);

// An AAC tone in an .m4a file. With headerFirst the index goes before the audio data (as streamed files have it),
// so cutting the file's end cuts audio, not the index.
void writeM4a(const std::filesystem::path& path, int channels, int sampleRate, double seconds,
              bool headerFirst = false);

// Cuts a file to a fraction of its length.
void truncateTo(const std::filesystem::path& path, double fraction);

// Root mean square of 16-bit samples, 0..32767.
double rms(const std::vector<int16_t>& samples);

// Lets OpenAL Soft use its null output unless the environment already chose a backend (ctest does).
void useNullAudioBackendUnlessChosen();

// A fresh empty folder under the test's data folder.
std::filesystem::path freshFolder(const std::string& name);

}  // namespace audio_fixtures
