// Decodes compressed sound files with FFmpeg into interleaved 16-bit PCM at the file's own rate.
#include <algorithm>
#include <memory>
#include <mutex>

#include "audio/ffmpeg_library.h"
#include "audio/sound_file.h"
#include "os/log.h"

namespace audio {
namespace {

constexpr size_t kMaxFFmpegBlock = 16 << 20;

// Only called once decodeCompressedFile has found the library loaded.
const FFmpegLibrary& ff() { return *ffmpegLibrary(); }

struct FormatCloser {
  void operator()(AVFormatContext* context) const { ff().avformat_close_input(&context); }
};
struct CodecFreer {
  void operator()(AVCodecContext* context) const { ff().avcodec_free_context(&context); }
};
struct ResamplerFreer {
  void operator()(SwrContext* context) const { ff().swr_free(&context); }
};
struct PacketFreer {
  void operator()(AVPacket* packet) const { ff().av_packet_free(&packet); }
};
struct FrameFreer {
  void operator()(AVFrame* frame) const { ff().av_frame_free(&frame); }
};

// One open file with its audio decoder and the converter to interleaved 16-bit samples.
class Decoder {
 public:
  explicit Decoder(const std::filesystem::path& path) : path_(path) {}

  std::optional<PcmSound> decode() {
    if (!open() || !findAudioStream() || !setUpConverter() || !readLength()) return std::nullopt;
    std::optional<PcmSound> sound = readAllFrames();
    if (sound) dispose();
    return sound;
  }

 private:
  // The failure's own line says what failed; the line before it names the file.
  bool failed(const char* format, int error) const {
    os::logf("Cannot decode the sound file %s", path_.c_str());
    os::logf(format, error);
    return false;
  }

  bool open() {
    AVFormatContext* raw = nullptr;
    int error = ff().avformat_open_input(&raw, path_.c_str(), nullptr, nullptr);
    if (error >= 0) {
      format_.reset(raw);
      error = ff().avformat_find_stream_info(raw, nullptr);
    }
    if (error < 0) return failed("loadCompressedAudioFilePath: ExtAudioFileOpenURL FAILED, Error = %d", error);
    return true;
  }

  bool findAudioStream() {
    const AVCodec* codec = nullptr;
    int error = ff().av_find_best_stream(format_.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (error >= 0) {
      stream_ = format_->streams[error];
      codec_.reset(ff().avcodec_alloc_context3(codec));
      error = codec_ ? ff().avcodec_parameters_to_context(codec_.get(), stream_->codecpar) : AVERROR(ENOMEM);
    }
    if (error >= 0) error = ff().avcodec_open2(codec_.get(), codec, nullptr);
    if (error >= 0 && (codec_->ch_layout.nb_channels < 1 || codec_->sample_rate <= 0)) error = AVERROR_INVALIDDATA;
    if (error < 0)
      return failed(
          "loadCompressedAudioFilePath: ExtAudioFileGetProperty(kExtAudioFileProperty_FileDataFormat) FAILED, "
          "Error = %d",
          error);
    return true;
  }

  bool setUpConverter() {
    sound_.channels = codec_->ch_layout.nb_channels == 1 ? 1 : 2;
    sound_.sampleRate = codec_->sample_rate;
    AVChannelLayout output{};
    ff().av_channel_layout_default(&output, sound_.channels);
    SwrContext* raw = nullptr;
    int error = ff().swr_alloc_set_opts2(&raw, &output, AV_SAMPLE_FMT_S16, sound_.sampleRate, &codec_->ch_layout,
                                         codec_->sample_fmt, codec_->sample_rate, 0, nullptr);
    resampler_.reset(raw);
    if (error >= 0) error = ff().swr_init(raw);
    if (error < 0)
      return failed(
          "loadCompressedAudioFilePath: ExtAudioFileSetProperty(kExtAudioFileProperty_ClientDataFormat) FAILED, "
          "Error = %d",
          error);
    return true;
  }

  // The length in frames, from the stream's duration or else the container's; a file that tells neither cannot
  // be sized.
  bool readLength() {
    const AVRational perFrame{1, sound_.sampleRate};
    if (stream_->duration != AV_NOPTS_VALUE && stream_->duration >= 0) {
      lengthFrames_ = ff().av_rescale_q(stream_->duration, stream_->time_base, perFrame);
    } else if (format_->duration != AV_NOPTS_VALUE && format_->duration >= 0) {
      lengthFrames_ = ff().av_rescale_q(format_->duration, AV_TIME_BASE_Q, perFrame);
    } else {
      return failed(
          "loadCompressedAudioFilePath: ExtAudioFileGetProperty(kExtAudioFileProperty_FileLengthFrames) FAILED, "
          "Error = %d",
          AVERROR_INVALIDDATA);
    }
    return true;
  }

  std::optional<PcmSound> readAllFrames() {
    // The header's length only sizes the buffer ahead, never beyond what the file's bytes could decode to: the
    // frames are read to the end of the data, whatever the header says.
    const int64_t fileBytes = std::max<int64_t>(ff().avio_size(format_->pb), 0);
    const int64_t samples = std::min(lengthFrames_, fileBytes * kMaxFramesPerByte) * sound_.channels;
    if (samples > 0) sound_.samples.reserve(static_cast<size_t>(samples));
    std::unique_ptr<AVPacket, PacketFreer> packet(ff().av_packet_alloc());
    std::unique_ptr<AVFrame, FrameFreer> frame(ff().av_frame_alloc());
    int64_t packetsRead = 0;
    int error = 0;
    while ((error = ff().av_read_frame(format_.get(), packet.get())) >= 0) {
      if (packet->stream_index == stream_->index) {
        ++packetsRead;
        // A damaged packet is dropped; the decoder resynchronises on the next one.
        if (ff().avcodec_send_packet(codec_.get(), packet.get()) >= 0) receiveFrames(frame.get());
      }
      ff().av_packet_unref(packet.get());
    }
    const bool dataCutShort = error != AVERROR_EOF || (stream_->nb_frames > 0 && packetsRead < stream_->nb_frames);
    if (ff().avcodec_send_packet(codec_.get(), nullptr) >= 0) receiveFrames(frame.get());
    appendConverted(nullptr, 0);  // what the converter still holds
    if (dataCutShort || sound_.samples.empty()) {
      failed("loadCompressedAudioFilePath: ExtAudioFileRead FAILED, Error = %d",
             error == AVERROR_EOF ? AVERROR_INVALIDDATA : error);
      return std::nullopt;
    }
    return std::move(sound_);
  }

  // Closes the file, taking its input back from the demuxer so that what closing it says is heard. The sound is
  // decoded by then: a failure is logged and the sound kept.
  void dispose() {
    AVIOContext* input = format_->pb;
    format_->flags |= AVFMT_FLAG_CUSTOM_IO;
    format_.reset();
    if (const int error = ff().avio_close(input); error < 0) os::logf("Error disposing audio file: %d", error);
  }

  void receiveFrames(AVFrame* frame) {
    while (ff().avcodec_receive_frame(codec_.get(), frame) >= 0) {
      appendConverted(const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
      ff().av_frame_unref(frame);
    }
  }

  void appendConverted(const uint8_t** input, int inputFrames) {
    const int capacity = ff().swr_get_out_samples(resampler_.get(), inputFrames);
    if (capacity <= 0) return;
    const size_t start = sound_.samples.size();
    sound_.samples.resize(start + static_cast<size_t>(capacity) * static_cast<size_t>(sound_.channels));
    uint8_t* output = reinterpret_cast<uint8_t*>(sound_.samples.data() + start);
    const int converted = ff().swr_convert(resampler_.get(), &output, capacity, input, inputFrames);
    // Keep exactly the frames the converter wrote.
    sound_.samples.resize(start + static_cast<size_t>(std::max(converted, 0)) * static_cast<size_t>(sound_.channels));
  }

  std::filesystem::path path_;
  std::unique_ptr<AVFormatContext, FormatCloser> format_;
  AVStream* stream_ = nullptr;
  int64_t lengthFrames_ = 0;
  std::unique_ptr<AVCodecContext, CodecFreer> codec_;
  std::unique_ptr<SwrContext, ResamplerFreer> resampler_;
  PcmSound sound_;
};

}  // namespace

std::optional<PcmSound> decodeCompressedFile(const std::filesystem::path& path) {
  if (!ffmpegLibrary()) return std::nullopt;  // the library said why, once
  static std::once_flag setUp;
  std::call_once(setUp, [] {
    // Failures are reported by our own log lines; FFmpeg's console chatter would only repeat them.
    ff().av_log_set_level(AV_LOG_QUIET);
    // The demuxer sizes its tables by what box headers declare: a few damaged bytes could ask for gigabytes.
    // Our music needs blocks of a few hundred kilobytes; FFmpeg is only ever used here.
    ff().av_max_alloc(kMaxFFmpegBlock);
  });
  return Decoder(path).decode();
}

}  // namespace audio
