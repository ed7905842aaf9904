/*
 * Makes the sound files the audio tests read: sine tones as 16-bit samples, written through
 * libsndfile as CAF or another format, or encoded with FFmpeg's AAC encoder into an MP4 container
 * with the .m4a layout. truncateTo damages a file by cutting it to a fraction of its size, rms
 * measures how loud decoded samples are, and freshFolder hands out an emptied folder under the
 * data directory. Failures show as gtest assertions; a failed ASSERT returns from the fixture
 * function it is in, leaving the file unfinished, and the calling test carries on.
 */
#include "audio/sound_fixtures.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "os/paths.h"

namespace audio_fixtures {

std::vector<int16_t> tone(int channels, int sampleRate, double seconds, double frequency) {
  // Frames round down: 0.1 s at 44100 gives 4410, and each frame repeats one value on every
  // channel.
  const auto frames = static_cast<size_t>(seconds * sampleRate);
  std::vector<int16_t> samples;
  samples.reserve(frames * static_cast<size_t>(channels));
  for (size_t i = 0; i < frames; ++i) {
    // An amplitude of 12000 keeps every sample well inside the 16-bit range.
    const auto value = static_cast<int16_t>(12000.0 * std::sin(2.0 * std::numbers::pi * frequency * i / sampleRate));
    for (int c = 0; c < channels; ++c) samples.push_back(value);
  }
  return samples;
}

void writeSoundFile(const std::filesystem::path& path, const std::vector<int16_t>& samples, int channels,
                    int sampleRate, int format) {
  SF_INFO info{};
  info.channels = channels;
  info.samplerate = sampleRate;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  // With a null handle sf_strerror gives the text of the last failed open.
  ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
  // Written as floats in [-1, 1], which every subtype stores faithfully.
  std::vector<float> data(samples.size());
  // Dividing by 32768 maps −32768 to exactly −1 and 32767 to just under 1.
  std::transform(samples.begin(), samples.end(), data.begin(), [](int16_t s) { return s / 32768.0f; });
  // A frame holds one sample per channel; an empty vector writes zero frames and gives a file with
  // no sound in it.
  const sf_count_t frames = static_cast<sf_count_t>(samples.size()) / channels;
  EXPECT_EQ(sf_writef_float(file, data.data(), frames), frames);
  sf_close(file);
}

void writeCaf(const std::filesystem::path& path, const std::vector<int16_t>& samples, int channels, int sampleRate,
              int subtype) {
  writeSoundFile(path, samples, channels, sampleRate, SF_FORMAT_CAF | subtype);
}

namespace {

// Sends one frame, or nullptr to flush, then writes every packet the encoder has ready, rescaling
// timestamps from the encoder's 1/sampleRate base to the stream's.
void writePackets(AVCodecContext* encoder, AVFormatContext* format, AVStream* stream, const AVFrame* frame) {
  ASSERT_GE(avcodec_send_frame(encoder, frame), 0);
  AVPacket* packet = av_packet_alloc();
  while (avcodec_receive_packet(encoder, packet) >= 0) {
    av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
    packet->stream_index = stream->index;
    ASSERT_GE(av_interleaved_write_frame(format, packet), 0);
  }
  av_packet_free(&packet);
}

}  // namespace

void writeM4a(const std::filesystem::path& path, int channels, int sampleRate, double seconds, bool headerFirst) {
  av_log_set_level(AV_LOG_QUIET);  // failures show as failed assertions
  AVFormatContext* format = nullptr;
  // The "ipod" muxer writes the MP4 container that .m4a files use.
  ASSERT_GE(avformat_alloc_output_context2(&format, nullptr, "ipod", path.c_str()), 0);
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
  ASSERT_NE(codec, nullptr);
  AVStream* stream = avformat_new_stream(format, nullptr);
  AVCodecContext* encoder = avcodec_alloc_context3(codec);
  encoder->sample_fmt = AV_SAMPLE_FMT_FLTP;
  encoder->sample_rate = sampleRate;
  av_channel_layout_default(&encoder->ch_layout, channels);
  encoder->bit_rate = 64000 * channels;
  encoder->time_base = AVRational{1, sampleRate};
  // When the container keeps codec setup in its header, the encoder must hand it over there
  // instead of inside the stream.
  if (format->oformat->flags & AVFMT_GLOBALHEADER) encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  ASSERT_GE(avcodec_open2(encoder, codec, nullptr), 0);
  ASSERT_GE(avcodec_parameters_from_context(stream->codecpar, encoder), 0);
  stream->time_base = encoder->time_base;
  ASSERT_GE(avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE), 0);
  AVDictionary* options = nullptr;
  // faststart rewrites the file with its index at the front, so a copy cut short still opens;
  // without it the index sits at the end.
  if (headerFirst) av_dict_set(&options, "movflags", "faststart", 0);
  ASSERT_GE(avformat_write_header(format, &options), 0);
  av_dict_free(&options);

  AVFrame* frame = av_frame_alloc();
  frame->format = AV_SAMPLE_FMT_FLTP;
  // Each frame holds the encoder's frame size; the last one is shortened to whatever samples are
  // left.
  frame->nb_samples = encoder->frame_size;
  av_channel_layout_copy(&frame->ch_layout, &encoder->ch_layout);
  ASSERT_GE(av_frame_get_buffer(frame, 0), 0);
  const auto total = static_cast<int64_t>(seconds * sampleRate);
  for (int64_t start = 0; start < total; start += frame->nb_samples) {
    // The encoder may still hold the previous frame's buffers, so they are made writable before
    // being refilled.
    ASSERT_GE(av_frame_make_writable(frame), 0);
    frame->nb_samples = static_cast<int>(std::min<int64_t>(encoder->frame_size, total - start));
    for (int c = 0; c < channels; ++c) {
      auto* data = reinterpret_cast<float*>(frame->data[c]);
      for (int i = 0; i < frame->nb_samples; ++i)
        data[i] = 0.4f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 440.0 * (start + i) / sampleRate));
    }
    // The pts counts samples, matching the 1/sampleRate time base.
    frame->pts = start;
    writePackets(encoder, format, stream, frame);
  }
  // A null frame drains the packets the encoder is still holding, before the trailer is written.
  writePackets(encoder, format, stream, nullptr);
  ASSERT_GE(av_write_trailer(format), 0);
  av_frame_free(&frame);
  avcodec_free_context(&encoder);
  avio_closep(&format->pb);
  avformat_free_context(format);
}

void truncateTo(const std::filesystem::path& path, double fraction) {
  const auto size = std::filesystem::file_size(path);
  // Keeps the given fraction of the bytes, rounded down: 0.5 of a 10000-byte file leaves 5000.
  std::filesystem::resize_file(path, static_cast<uintmax_t>(static_cast<double>(size) * fraction));
}

double rms(const std::vector<int16_t>& samples) {
  if (samples.empty()) return 0.0;
  double sum = 0.0;
  for (int16_t s : samples) sum += static_cast<double>(s) * s;
  return std::sqrt(sum / static_cast<double>(samples.size()));
}

// The final 0 leaves ALSOFT_DRIVERS as it is if already set, so a backend chosen from outside wins
// over "null".
void useNullAudioBackendUnlessChosen() { ::setenv("ALSOFT_DRIVERS", "null", 0); }

std::filesystem::path freshFolder(const std::string& name) {
  const auto folder = os::Paths::dataDir() / name;
  // Removing first means no file from an earlier run or test is left in the folder.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace audio_fixtures
