#include "tools/audio_probe.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

namespace tools_test {

double DecodedSound::seconds() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0; }

float DecodedSound::peak() const {
  float loudest = 0.0f;
  for (float s : samples) loudest = std::max(loudest, std::abs(s));
  return loudest;
}

float DecodedSound::rms(size_t firstFrame, size_t frameCount) const {
  const size_t begin = std::min(samples.size(), firstFrame * channels);
  const size_t end = std::min(samples.size(), (firstFrame + frameCount) * channels);
  if (end <= begin) return 0.0f;
  double sum = 0.0;
  for (size_t i = begin; i < end; ++i) sum += static_cast<double>(samples[i]) * samples[i];
  return static_cast<float>(std::sqrt(sum / static_cast<double>(end - begin)));
}

std::optional<DecodedSound> decodeWithSndfile(const std::filesystem::path& path) {
  SF_INFO info{};
  std::unique_ptr<SNDFILE, decltype(&sf_close)> file(sf_open(path.c_str(), SFM_READ, &info), &sf_close);
  if (!file || info.channels <= 0) return std::nullopt;
  DecodedSound sound;
  sound.channels = info.channels;
  sound.sampleRate = info.samplerate;
  sound.sndfileFormat = info.format;
  sound.samples.resize(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
  if (sf_readf_float(file.get(), sound.samples.data(), info.frames) != info.frames) return std::nullopt;
  return sound;
}

namespace {

struct InputCloser {
  void operator()(AVFormatContext* format) const { avformat_close_input(&format); }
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

// Appends a decoded frame to the sound as interleaved float.
bool appendFrame(SwrContext* resampler, const AVFrame& frame, DecodedSound& sound) {
  const size_t start = sound.samples.size();
  sound.samples.resize(start + static_cast<size_t>(frame.nb_samples) * sound.channels);
  uint8_t* out[] = {reinterpret_cast<uint8_t*>(sound.samples.data() + start)};
  const int converted =
      swr_convert(resampler, out, frame.nb_samples, const_cast<const uint8_t**>(frame.extended_data), frame.nb_samples);
  if (converted < 0) return false;
  sound.samples.resize(start + static_cast<size_t>(converted) * sound.channels);
  return true;
}

}  // namespace

std::optional<DecodedSound> decodeCompressed(const std::filesystem::path& path) {
  AVFormatContext* rawFormat = nullptr;
  if (avformat_open_input(&rawFormat, path.c_str(), nullptr, nullptr) < 0) return std::nullopt;
  std::unique_ptr<AVFormatContext, InputCloser> format(rawFormat);
  if (avformat_find_stream_info(rawFormat, nullptr) < 0) return std::nullopt;
  const AVCodec* decoder = nullptr;
  const int streamIndex = av_find_best_stream(rawFormat, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
  if (streamIndex < 0 || decoder == nullptr) return std::nullopt;
  std::unique_ptr<AVCodecContext, CodecCloser> codec(avcodec_alloc_context3(decoder));
  if (!codec || avcodec_parameters_to_context(codec.get(), rawFormat->streams[streamIndex]->codecpar) < 0 ||
      avcodec_open2(codec.get(), decoder, nullptr) < 0) {
    return std::nullopt;
  }
  DecodedSound sound;
  sound.channels = codec->ch_layout.nb_channels;
  sound.sampleRate = codec->sample_rate;
  SwrContext* rawResampler = nullptr;
  if (swr_alloc_set_opts2(&rawResampler, &codec->ch_layout, AV_SAMPLE_FMT_FLT, codec->sample_rate, &codec->ch_layout,
                          codec->sample_fmt, codec->sample_rate, 0, nullptr) < 0) {
    return std::nullopt;
  }
  std::unique_ptr<SwrContext, ResamplerCloser> resampler(rawResampler);
  std::unique_ptr<AVFrame, FrameCloser> frame(av_frame_alloc());
  std::unique_ptr<AVPacket, PacketCloser> packet(av_packet_alloc());
  if (swr_init(rawResampler) < 0 || !frame || !packet) return std::nullopt;

  auto drain = [&]() {
    int code;
    while ((code = avcodec_receive_frame(codec.get(), frame.get())) >= 0) {
      if (!appendFrame(rawResampler, *frame, sound)) return false;
    }
    return code == AVERROR(EAGAIN) || code == AVERROR_EOF;
  };
  while (av_read_frame(rawFormat, packet.get()) >= 0) {
    const bool ours = packet->stream_index == streamIndex;
    const bool sent = !ours || avcodec_send_packet(codec.get(), packet.get()) >= 0;
    av_packet_unref(packet.get());
    if (!sent || !drain()) return std::nullopt;
  }
  if (avcodec_send_packet(codec.get(), nullptr) < 0 || !drain()) return std::nullopt;
  return sound;
}

}  // namespace tools_test
