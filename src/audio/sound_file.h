#pragma once
// Reading sound files into 16-bit PCM for OpenAL buffers. Each reader logs its own failure line and returns nothing;
// a file whose data stops short of what its header announces is refused, so no buffer ever holds unread memory.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace audio {

// A compressed packet takes a few bytes at the least (silence): no sound file decodes to more frames than this
// many a byte it holds, whatever its header claims.
inline constexpr int64_t kMaxFramesPerByte = 256;

struct PcmSound {
  std::vector<int16_t> samples;  // interleaved frames
  int channels = 0;              // 1 or 2
  int sampleRate = 0;            // the file's own rate
};

// A sound file open for reading (libsndfile's handle and what its header tells); closed by its handle.
struct AudioFile;
struct AudioFileCloser {
  void operator()(AudioFile* file) const;
};
using AudioFileHandle = std::unique_ptr<AudioFile, AudioFileCloser>;

// Opens a sound file for reading; null after logging "cannot open file: <path>" when it cannot be opened.
AudioFileHandle openAudioFile(const std::filesystem::path& path);

// The bytes the file's audio data takes as 16-bit samples; 0 after logging "cannot find file size" when the header
// gives no length or one beyond 32 bits.
uint32_t audioFileSize(const AudioFile& file);

// A ".caf" file (libsndfile), converted to 16-bit; mono and stereo files are accepted. A header that claims more
// frames than the file's bytes could hold marks it damaged.
std::optional<PcmSound> readCafFile(const std::filesystem::path& path);

// A compressed file such as ".m4a" (FFmpeg): decoded at its own rate, mono when it has one channel, stereo otherwise.
std::optional<PcmSound> decodeCompressedFile(const std::filesystem::path& path);

}  // namespace audio
