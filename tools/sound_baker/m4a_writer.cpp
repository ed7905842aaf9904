/*
 * Encodes interleaved stereo floats to AAC in a container chosen from the output path, using the
 * FFmpeg libraries. Encoder::open must succeed before encode is called, and encode before finish;
 * each step records the first failure in `error` and returns false. A resampler converts the
 * interleaved samples to planar form without changing their rate or layout. The samples go to the
 * encoder one frame at a time, and every packet the encoder returns is written to the file. The
 * deleters release each FFmpeg object when the Encoder leaves scope, including after a failure
 * part way through.
 */
#include "m4a_writer.h"

#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
}

#include "voice.h"

namespace sound_baker {
namespace {

constexpr int64_t kBitRate = 128000;

std::string describe(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// Closes the I/O handle only when avio_open got as far as opening it, then frees the context.
struct FormatCloser {
  void operator()(AVFormatContext* format) const {
    if (format->pb != nullptr) avio_closep(&format->pb);
    avformat_free_context(format);
  }
};
struct CodecCloser {
  void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
struct FrameCloser {
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketCloser {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ResamplerCloser {
  void operator()(SwrContext* resampler) const { swr_free(&resampler); }
};

class Encoder {
 public:
  bool open(const std::string& path, std::string& error) {
    AVFormatContext* format = nullptr;
    // No format name is passed, so the container is guessed from the extension of `path`.
    int code = avformat_alloc_output_context2(&format, nullptr, nullptr, path.c_str());
    if (code < 0) return fail(error, "cannot choose a container", code);
    format_.reset(format);
    const AVCodec* aac = avcodec_find_encoder_by_name("aac");
    if (aac == nullptr) return fail(error, "no aac encoder", AVERROR_ENCODER_NOT_FOUND);
    stream_ = avformat_new_stream(format, nullptr);
    codec_.reset(avcodec_alloc_context3(aac));
    if (stream_ == nullptr || !codec_) return fail(error, "out of memory", AVERROR(ENOMEM));
    codec_->sample_fmt = AV_SAMPLE_FMT_FLTP;
    codec_->sample_rate = kSampleRate;
    codec_->bit_rate = kBitRate;
    // The default two-channel layout is reused on both sides of the converter and on every frame.
    av_channel_layout_default(&codec_->ch_layout, 2);
    codec_->time_base = AVRational{1, kSampleRate};
    // Containers that want codec setup data in their header get it as global extradata instead of
    // inline in the stream.
    if (format->oformat->flags & AVFMT_GLOBALHEADER) codec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if ((code = avcodec_open2(codec_.get(), aac, nullptr)) < 0) return fail(error, "cannot open the encoder", code);
    if ((code = avcodec_parameters_from_context(stream_->codecpar, codec_.get())) < 0) {
      return fail(error, "cannot describe the stream", code);
    }
    stream_->time_base = codec_->time_base;
    if ((code = avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE)) < 0)
      return fail(error, "cannot create file", code);
    if ((code = avformat_write_header(format, nullptr)) < 0) return fail(error, "cannot write the header", code);

    SwrContext* resampler = nullptr;
    // Only the sample layout changes, from interleaved (FLT) to planar (FLTP); the channels and
    // rate are the same on both sides.
    code = swr_alloc_set_opts2(&resampler, &codec_->ch_layout, AV_SAMPLE_FMT_FLTP, kSampleRate, &codec_->ch_layout,
                               AV_SAMPLE_FMT_FLT, kSampleRate, 0, nullptr);
    resampler_.reset(resampler);
    if (code < 0 || (code = swr_init(resampler)) < 0) return fail(error, "cannot set up the converter", code);
    frame_.reset(av_frame_alloc());
    packet_.reset(av_packet_alloc());
    if (!frame_ || !packet_) return fail(error, "out of memory", AVERROR(ENOMEM));
    return true;
  }

  bool encode(const std::vector<float>& stereo, std::string& error) {
    // avcodec_open2 sets frame_size, and every frame except the last holds exactly that many
    // samples; with 1024, for example, 2500 stereo frames go out as 1024, 1024 and 452.
    const int frameSize = codec_->frame_size;
    const size_t frames = stereo.size() / 2;
    for (size_t done = 0; done < frames; done += static_cast<size_t>(frameSize)) {
      const int count = static_cast<int>(std::min<size_t>(frameSize, frames - done));
      // Unreferencing drops the previous buffer, so each frame gets a freshly allocated one rather
      // than rewriting memory already handed to the encoder.
      av_frame_unref(frame_.get());
      frame_->nb_samples = count;
      frame_->format = AV_SAMPLE_FMT_FLTP;
      frame_->sample_rate = kSampleRate;
      int code = av_channel_layout_copy(&frame_->ch_layout, &codec_->ch_layout);
      if (code < 0 || (code = av_frame_get_buffer(frame_.get(), 0)) < 0)
        return fail(error, "cannot make a frame", code);
      const uint8_t* input[] = {reinterpret_cast<const uint8_t*>(stereo.data() + 2 * done)};
      if ((code = swr_convert(resampler_.get(), frame_->data, count, input, count)) < 0) {
        return fail(error, "cannot convert samples", code);
      }
      // pts counts samples, which matches the 1/sample-rate time base.
      frame_->pts = static_cast<int64_t>(done);
      if (!send(frame_.get(), error)) return false;
    }
    // A null frame flushes the encoder so that its buffered final packets are written too.
    return send(nullptr, error);
  }

  bool finish(std::string& error) {
    const int code = av_write_trailer(format_.get());
    return code >= 0 || fail(error, "cannot finish the file", code);
  }

 private:
  bool send(AVFrame* frame, std::string& error) {
    int code = avcodec_send_frame(codec_.get(), frame);
    if (code < 0) return fail(error, "encoder refused samples", code);
    while ((code = avcodec_receive_packet(codec_.get(), packet_.get())) >= 0) {
      av_packet_rescale_ts(packet_.get(), codec_->time_base, stream_->time_base);
      packet_->stream_index = stream_->index;
      if ((code = av_interleaved_write_frame(format_.get(), packet_.get())) < 0) {
        return fail(error, "cannot write a packet", code);
      }
    }
    // EAGAIN (the encoder needs more input) and EOF (the encoder is fully flushed) end the receive
    // loop normally; any other code is an error.
    return code == AVERROR(EAGAIN) || code == AVERROR_EOF || fail(error, "encoder failed", code);
  }

  static bool fail(std::string& error, const char* what, int code) {
    error = std::string(what) + ": " + describe(code);
    return false;
  }

  std::unique_ptr<AVFormatContext, FormatCloser> format_;
  std::unique_ptr<AVCodecContext, CodecCloser> codec_;
  std::unique_ptr<AVFrame, FrameCloser> frame_;
  std::unique_ptr<AVPacket, PacketCloser> packet_;
  std::unique_ptr<SwrContext, ResamplerCloser> resampler_;
  AVStream* stream_ = nullptr;
};

}  // namespace

bool writeM4a(const std::string& path, const std::vector<float>& stereo, std::string& error) {
  av_log_set_level(AV_LOG_ERROR);  // the encoder's statistics lines are noise in a build log; failures come back here
  Encoder encoder;
  // Short-circuit evaluation keeps the order open, encode, finish, so the trailer is written only
  // after every packet.
  return encoder.open(path, error) && encoder.encode(stereo, error) && encoder.finish(error);
}

}  // namespace sound_baker
