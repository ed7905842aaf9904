/*
 * Float buffer operations: parsing echo settings, summing buffers, a mono feedback echo that grows
 * its buffer, a stereo ping-pong echo that keeps the buffer length, peak normalisation and
 * trimming of silent tails.
 */
#include "mix.h"

#include <algorithm>
#include <cmath>

#include "json_fields.h"
#include "voice.h"

namespace sound_baker {

Echo parseEcho(const nlohmann::json& spec) {
  requireKnownKeys(spec, {"delay", "feedback", "mix"}, "echo");
  Echo echo;
  // A missing delay means 0, which turns the echo off in both echo functions.
  echo.delay = number(spec, "delay", 0.0);
  echo.feedback = number(spec, "feedback", echo.feedback);
  echo.mix = number(spec, "mix", echo.mix);
  return echo;
}

void mixInto(std::vector<float>& target, const std::vector<float>& source, size_t offset, float gain) {
  if (target.size() < offset + source.size()) target.resize(offset + source.size(), 0.0f);
  for (size_t i = 0; i < source.size(); ++i) target[offset + i] += gain * source[i];
}

void applyEcho(std::vector<float>& samples, const Echo& echo) {
  const size_t delay = static_cast<size_t>(echo.delay * kSampleRate);
  // The repeat count below needs 0 < feedback < 1; any other feedback leaves the samples
  // untouched.
  if (delay == 0 || echo.feedback <= 0 || echo.feedback >= 1) return;
  // Repeats until the echo has fallen 40 dB below the dry sound.
  const size_t repeats = static_cast<size_t>(std::ceil(std::log(0.01) / std::log(echo.feedback)));
  const size_t dry = samples.size();
  // e.g. feedback 0.3 gives ceil(ln 0.01 / ln 0.3) = ceil(3.82) = 4 repeats, so wet runs four
  // delays past the dry length.
  std::vector<float> wet(dry + delay * repeats, 0.0f);
  for (size_t i = 0; i < wet.size(); ++i) {
    // wet holds only the echoes (the dry sound shifted by delay, plus feedback times wet one delay
    // earlier), and it is added onto the dry samples scaled by mix.
    const float input = i >= delay && i - delay < dry ? samples[i - delay] : 0.0f;
    const float fed = i >= delay ? wet[i - delay] : 0.0f;
    wet[i] = input + static_cast<float>(echo.feedback) * fed;
  }
  samples.resize(wet.size(), 0.0f);
  for (size_t i = 0; i < wet.size(); ++i) samples[i] += static_cast<float>(echo.mix) * wet[i];
}

void addPingPongEcho(std::vector<float>& stereo, const std::vector<float>& send, const Echo& echo) {
  const size_t delay = static_cast<size_t>(echo.delay * kSampleRate);
  const size_t frames = stereo.size() / 2;
  if (delay == 0) return;
  std::vector<float> left(frames, 0.0f), right(frames, 0.0f);
  const float feedback = static_cast<float>(echo.feedback);
  // Left takes the delayed send plus right's feedback, while right only echoes left, so repeats
  // alternate sides; echoes past the buffer's end are cut off.
  for (size_t i = delay; i < frames; ++i) {
    left[i] = (i - delay < send.size() ? send[i - delay] : 0.0f) + feedback * right[i - delay];
    right[i] = feedback * left[i - delay];
  }
  for (size_t i = 0; i < frames; ++i) {
    stereo[2 * i] += static_cast<float>(echo.mix) * left[i];
    stereo[2 * i + 1] += static_cast<float>(echo.mix) * right[i];
  }
}

float normalize(std::vector<float>& samples, float peak) {
  float loudest = 0.0f;
  for (float s : samples) loudest = std::max(loudest, std::abs(s));
  if (loudest <= 0.0f) return 0.0f;
  const float scale = peak / loudest;
  for (float& s : samples) s *= scale;
  return scale;
}

void trimTail(std::vector<float>& samples) {
  constexpr float kSilence = 0.0005f;
  size_t end = samples.size();
  while (end > 0 && std::abs(samples[end - 1]) < kSilence) --end;
  samples.resize(end);
  // At 44100 Hz the fade covers 220 samples (5 ms): the last sample gets gain 0 and gains rise
  // towards 1 going backwards.
  const size_t fade = std::min<size_t>(samples.size(), kSampleRate / 200);
  for (size_t i = 0; i < fade; ++i) {
    samples[samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
  }
}

}  // namespace sound_baker
