/*
 * Opens the four FFmpeg libraries by the file name of their compiled major version and binds every
 * listed function into one table, built once per process. A missing library or function leaves no
 * table at all, so callers see either every pointer set or null.
 */
#include "audio/ffmpeg_library.h"

#include <libavutil/macros.h>

#include <optional>

#include "os/shared_library.h"

namespace audio {
namespace {

// The file names of the major versions the decoder was compiled against, so the structures it reads match.
#define AUDIO_FFMPEG_FILE(library, MAJOR) "lib" #library ".so." AV_STRINGIFY(MAJOR)

std::optional<FFmpegLibrary> load() {
  const auto avutil = os::SharedLibrary::open(AUDIO_FFMPEG_FILE(avutil, LIBAVUTIL_VERSION_MAJOR));
  const auto swresample = os::SharedLibrary::open(AUDIO_FFMPEG_FILE(swresample, LIBSWRESAMPLE_VERSION_MAJOR));
  const auto avcodec = os::SharedLibrary::open(AUDIO_FFMPEG_FILE(avcodec, LIBAVCODEC_VERSION_MAJOR));
  const auto avformat = os::SharedLibrary::open(AUDIO_FFMPEG_FILE(avformat, LIBAVFORMAT_VERSION_MAJOR));
  if (!avutil || !swresample || !avcodec || !avformat) return std::nullopt;
  FFmpegLibrary functions;
  bool complete = true;
// The bind comes before && complete, so each later function is still bound after one fails.
#define AUDIO_FFMPEG_BIND(library, name) complete = library->bind(functions.name, #name) && complete;
  AUDIO_FFMPEG_FUNCTIONS(AUDIO_FFMPEG_BIND)
#undef AUDIO_FFMPEG_BIND
  if (!complete) return std::nullopt;
  return functions;
}

}  // namespace

const FFmpegLibrary* ffmpegLibrary() {
  // A function-local static is initialised once, even with concurrent first calls; a failed load
  // is kept too and never retried.
  static const std::optional<FFmpegLibrary> library = load();
  return library ? &*library : nullptr;
}

}  // namespace audio
