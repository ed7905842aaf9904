/*
 * Decodes sound files into interleaved float samples and measures them. Files libsndfile can open
 * go through decodeWithSndfile, which also keeps libsndfile's format word; compressed files go
 * through the sound service's own decoder, whose 16-bit samples are rescaled to floats. The
 * duration, peak and RMS measures of DecodedSound all work from the samples vector and the channel
 * count alone.
 */
#include "tools/audio_probe.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "audio/sound_file.h"

namespace tools_test {

// A zero sample rate, as in a default-constructed sound, reports 0 seconds instead of dividing by
// zero.
double DecodedSound::seconds() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0; }

float DecodedSound::peak() const {
  float loudest = 0.0f;
  for (float s : samples) loudest = std::max(loudest, std::abs(s));
  return loudest;
}

float DecodedSound::rms(size_t firstFrame, size_t frameCount) const {
  // Frame indices become sample indices by multiplying by the channel count, clamped to the
  // vector's size. For stereo, frames 10..20 become samples 20..40, and a range past the end
  // shrinks to what exists.
  const size_t begin = std::min(samples.size(), firstFrame * channels);
  const size_t end = std::min(samples.size(), (firstFrame + frameCount) * channels);
  // An empty range, or one starting past the end, gives 0 instead of dividing by zero.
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
  // A short read rejects the whole file rather than returning a truncated sound.
  if (sf_readf_float(file.get(), sound.samples.data(), info.frames) != info.frames) return std::nullopt;
  return sound;
}

std::optional<DecodedSound> decodeCompressed(const std::filesystem::path& path) {
  const auto pcm = audio::decodeCompressedFile(path);
  if (!pcm) return std::nullopt;
  DecodedSound sound;
  sound.channels = pcm->channels;
  sound.sampleRate = pcm->sampleRate;
  sound.samples.reserve(pcm->samples.size());
  // Dividing by 32768 maps -32768 to exactly -1.0 and 32767 to just under 1.0.
  for (int16_t sample : pcm->samples) sound.samples.push_back(static_cast<float>(sample) / 32768.0f);
  return sound;
}

}  // namespace tools_test
