#pragma once
// Buffer operations shared by effects and music: mixing, echo, peak normalisation and trimming.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <vector>

namespace sound_baker {

struct Echo {
  double delay = 0.0;  // seconds; 0 = no echo
  double feedback = 0.3;
  double mix = 0.3;
};

Echo parseEcho(const nlohmann::json& spec);

// Adds `source` times `gain` into `target` from `offset` on, growing `target` when needed.
void mixInto(std::vector<float>& target, const std::vector<float>& source, size_t offset, float gain);

// Mono feedback echo; the buffer grows by the echo's audible tail.
void applyEcho(std::vector<float>& samples, const Echo& echo);

// Ping-pong echo of a mono send into interleaved stereo of the same frame count.
void addPingPongEcho(std::vector<float>& stereo, const std::vector<float>& send, const Echo& echo);

// Scales so that the loudest sample reaches `peak`; returns the scale (0 for silence).
float normalize(std::vector<float>& samples, float peak);

// Drops the silent tail (below -66 dB) and fades the last few milliseconds so nothing clicks.
void trimTail(std::vector<float>& samples);

}  // namespace sound_baker
