#pragma once
// The FFmpeg functions the compressed-sound decoder calls, from libraries loaded at its first use (see
// os/shared_library.h): the game's binary does not link FFmpeg, so its launch does not wait for it.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
}

namespace audio {

// Each function with the library that holds it.
#define AUDIO_FFMPEG_FUNCTIONS(X)           \
  X(avutil, av_log_set_level)               \
  X(avutil, av_max_alloc)                   \
  X(avutil, av_channel_layout_default)      \
  X(avutil, av_rescale_q)                   \
  X(avutil, av_frame_alloc)                 \
  X(avutil, av_frame_free)                  \
  X(avutil, av_frame_unref)                 \
  X(avformat, avformat_open_input)          \
  X(avformat, avformat_find_stream_info)    \
  X(avformat, avformat_close_input)         \
  X(avformat, av_find_best_stream)          \
  X(avformat, av_read_frame)                \
  X(avformat, avio_size)                    \
  X(avformat, avio_close)                   \
  X(avcodec, avcodec_alloc_context3)        \
  X(avcodec, avcodec_parameters_to_context) \
  X(avcodec, avcodec_open2)                 \
  X(avcodec, avcodec_free_context)          \
  X(avcodec, avcodec_send_packet)           \
  X(avcodec, avcodec_receive_frame)         \
  X(avcodec, av_packet_alloc)               \
  X(avcodec, av_packet_free)                \
  X(avcodec, av_packet_unref)               \
  X(swresample, swr_alloc_set_opts2)        \
  X(swresample, swr_init)                   \
  X(swresample, swr_free)                   \
  X(swresample, swr_get_out_samples)        \
  X(swresample, swr_convert)

struct FFmpegLibrary {
#define AUDIO_FFMPEG_POINTER(library, name) decltype(&::name) name = nullptr;
  AUDIO_FFMPEG_FUNCTIONS(AUDIO_FFMPEG_POINTER)
#undef AUDIO_FFMPEG_POINTER
};

// The functions, loaded at the first call from any thread; null when a library or a function is missing (logged
// once), and every later call gives the same answer.
const FFmpegLibrary* ffmpegLibrary();

}  // namespace audio
