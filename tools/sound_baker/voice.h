#pragma once
// One synthesized voice: an oscillator (or noise, plucked string, struck partials) shaped by an envelope, an
// optional pitch sweep, vibrato, frequency modulation, a resonant filter and soft drive.
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

namespace sound_baker {

constexpr int kSampleRate = 44100;

struct Envelope {
  double attack = 0.002;
  double hold = 0.0;
  double decay = 0.2;
  double sustain = 0.0;  // level held while the gate is open, 0..1
  double release = 0.05;
  double curve = 3.0;  // 1 = linear decays; larger values fall fast first, then slowly

  // Level at time t of a note whose gate stays open for `gate` seconds.
  double level(double t, double gate) const;
};

struct Filter {
  enum class Type { None, LowPass, HighPass, BandPass };
  Type type = Type::None;
  double cutoff = 1000.0;
  double cutoffEnd = 0.0;  // 0: no sweep
  double q = 0.707;
};

struct Partial {
  double ratio = 1.0;
  double amplitude = 1.0;
  double decay = 1.0;  // seconds for the partial to fall to 1/e
};

struct Voice {
  enum class Wave { Sine, Triangle, Saw, Square, Noise, Pluck, Partials };
  Wave wave = Wave::Sine;
  double frequency = 440.0;
  double frequencyEnd = 0.0;  // 0: no pitch sweep
  double sweepTime = 0.0;     // 0: the sweep lasts the gate
  double start = 0.0;         // seconds from the start of the sound
  double gate = 0.0;          // 0: attack + hold + decay
  double gain = 1.0;
  double pan = 0.0;                              // -1 left .. 1 right (music only)
  double duty = 0.5;                             // square pulse width
  double vibratoRate = 0.0, vibratoDepth = 0.0;  // Hz, semitones
  double fmRatio = 0.0, fmIndex = 0.0, fmIndexEnd = -1.0;
  double pluckDamping = 0.996, pluckBrightness = 0.5;
  double drive = 0.0;
  std::vector<Partial> partials;
  Envelope envelope;
  Filter filter;

  double gateLength() const;
};

Voice parseVoice(const nlohmann::json& spec);

// Renders the voice alone, from its own start, `semitones` higher and `stretch` times longer.
std::vector<float> renderVoice(const Voice& voice, double semitones, double stretch, std::mt19937& random);

}  // namespace sound_baker
