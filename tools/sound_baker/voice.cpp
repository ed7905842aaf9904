/*
 * Turns a JSON voice description into a Voice and renders that voice to a mono float buffer at
 * kSampleRate. parseVoice checks every nested object's keys and fills only the fields present, so
 * the struct defaults stand for the rest. renderVoice scales each frequency and cutoff by the
 * semitone factor and each envelope time by `stretch`. Then, sample by sample, it sweeps the
 * frequency, adds vibrato, generates one waveform, filters it, applies drive and multiplies by
 * gain and envelope level. `random` is the caller's generator, so the order of render calls
 * changes the noise and pluck output.
 */
#include "voice.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "filter.h"
#include "json_fields.h"
#include "note.h"

namespace sound_baker {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// A note name wins over the hertz key, and an unparsable name throws instead of falling back.
double frequencyOf(const nlohmann::json& spec, const char* hzKey, const char* noteKey, double fallback) {
  if (auto it = spec.find(noteKey); it != spec.end()) {
    auto hz = noteFrequency(it->get<std::string>());
    if (!hz) throw std::runtime_error("bad note name " + it->dump());
    return *hz;
  }
  return number(spec, hzKey, fallback);
}

// Exact, case-sensitive match against the seven names; any other name throws.
Voice::Wave waveOf(const std::string& name) {
  static const std::pair<const char*, Voice::Wave> kWaves[] = {
      {"sine", Voice::Wave::Sine},        {"triangle", Voice::Wave::Triangle}, {"saw", Voice::Wave::Saw},
      {"square", Voice::Wave::Square},    {"noise", Voice::Wave::Noise},       {"pluck", Voice::Wave::Pluck},
      {"partials", Voice::Wave::Partials}};
  for (const auto& [word, wave] : kWaves) {
    if (name == word) return wave;
  }
  throw std::runtime_error("unknown wave \"" + name + "\"");
}

Filter::Type filterTypeOf(const std::string& name) {
  if (name == "lowpass") return Filter::Type::LowPass;
  if (name == "highpass") return Filter::Type::HighPass;
  if (name == "bandpass") return Filter::Type::BandPass;
  throw std::runtime_error("unknown filter type \"" + name + "\"");
}

// Band-limiting correction for the jumps of saw and square waves (polynomial BLEP).
double polyBlep(double phase, double step) {
  if (phase < step) {
    const double t = phase / step;
    return t + t - t * t - 1.0;
  }
  if (phase > 1.0 - step) {
    const double t = (phase - 1.0) / step;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// A plucked string: a noise burst circulating in a damped delay line one period long.
class PluckedString {
 public:
  // The two-point average in next() adds half a sample of delay, so delay_ loses 0.5 to keep the
  // loop one period long. At 441 Hz, delay_ is 99.5, the line holds 103 slots and 100 of them are
  // filled. The burst is one-pole smoothed noise: brightness 1 keeps it raw, and smaller values
  // dull it.
  PluckedString(double frequency, double damping, double brightness, std::mt19937& random)
      : delay_(std::max(2.0, kSampleRate / frequency - 0.5)),
        damping_(damping),
        line_(static_cast<size_t>(delay_) + 4, 0.0f) {
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    const size_t period = static_cast<size_t>(delay_) + 1;
    float smooth = 0.0f;
    for (size_t i = 0; i < period; ++i) {
      smooth += static_cast<float>(brightness) * (noise(random) - smooth);
      line_[i] = smooth;
    }
    write_ = period % line_.size();
  }

  // Adding the line size keeps readPos non-negative before the modulo. Example: write_ 100, delay_
  // 99.5 and 103 slots give readPos 103.5, so i0 is 0 and frac is 0.5. Each pass writes back a
  // damped average, which shrinks the level and softens the highs.
  float next() {
    const double readPos = static_cast<double>(write_) - delay_ + static_cast<double>(line_.size());
    const size_t i0 = static_cast<size_t>(readPos) % line_.size();
    const size_t i1 = (i0 + 1) % line_.size();
    const double frac = readPos - std::floor(readPos);
    const float delayed = static_cast<float>(line_[i0] * (1.0 - frac) + line_[i1] * frac);
    const float fed = static_cast<float>(damping_ * 0.5 * (delayed + last_));
    last_ = delayed;
    line_[write_] = fed;
    write_ = (write_ + 1) % line_.size();
    return delayed;
  }

 private:
  double delay_;
  double damping_;
  std::vector<float> line_;
  size_t write_ = 0;
  float last_ = 0.0f;
};

}  // namespace

// Before t=0 the level is 0. While the gate is open it ramps up linearly over the attack, holds at
// 1, then falls to sustain. After the gate it releases to 0. shaped() covers (1-x)^curve of the
// gap, so with curve 3 a decay from 1 to 0 stands at 0.125 halfway through. Release starts from
// the level reached at the gate, so closing the gate mid-attack causes no jump.
double Envelope::level(double t, double gate) const {
  auto shaped = [this](double from, double to, double x) {
    x = std::clamp(x, 0.0, 1.0);
    return to + (from - to) * std::pow(1.0 - x, curve);
  };
  auto held = [&](double time) {
    if (time < attack) return attack > 0 ? time / attack : 1.0;
    if (time < attack + hold) return 1.0;
    return decay > 0 ? shaped(1.0, sustain, (time - attack - hold) / decay) : sustain;
  };
  if (t < 0) return 0.0;
  if (t < gate) return held(t);
  return release > 0 ? shaped(held(gate), 0.0, (t - gate) / release) : 0.0;
}

// With no explicit gate, release begins just as the decay reaches sustain.
double Voice::gateLength() const { return gate > 0 ? gate : envelope.attack + envelope.hold + envelope.decay; }

// Each "partials" entry must be a three-element array, but no key list is checked there. Without
// "fm", fmIndexEnd stays -1, which renderVoice reads as "same as fmIndex". The partials check runs
// last, after every field is read.
Voice parseVoice(const nlohmann::json& spec) {
  requireKnownKeys(spec,
                   {"wave", "freq", "note", "freqEnd", "noteEnd", "sweepTime", "start", "length", "gain", "pan", "duty",
                    "vibrato", "fm", "pluck", "drive", "partials", "env", "filter", "comment"},
                   "voice");
  Voice voice;
  voice.wave = waveOf(spec.value("wave", std::string("sine")));
  voice.frequency = frequencyOf(spec, "freq", "note", voice.frequency);
  voice.frequencyEnd = frequencyOf(spec, "freqEnd", "noteEnd", 0.0);
  voice.sweepTime = number(spec, "sweepTime", 0.0);
  voice.start = number(spec, "start", 0.0);
  voice.gate = number(spec, "length", 0.0);
  voice.gain = number(spec, "gain", 1.0);
  voice.pan = number(spec, "pan", 0.0);
  voice.duty = number(spec, "duty", 0.5);
  voice.drive = number(spec, "drive", 0.0);
  if (auto it = spec.find("vibrato"); it != spec.end()) {
    requireKnownKeys(*it, {"rate", "depth"}, "vibrato");
    voice.vibratoRate = number(*it, "rate", 5.0);
    voice.vibratoDepth = number(*it, "depth", 0.2);
  }
  if (auto it = spec.find("fm"); it != spec.end()) {
    requireKnownKeys(*it, {"ratio", "index", "indexEnd"}, "fm");
    voice.fmRatio = number(*it, "ratio", 1.0);
    voice.fmIndex = number(*it, "index", 1.0);
    voice.fmIndexEnd = number(*it, "indexEnd", voice.fmIndex);
  }
  if (auto it = spec.find("pluck"); it != spec.end()) {
    requireKnownKeys(*it, {"damping", "brightness"}, "pluck");
    voice.pluckDamping = number(*it, "damping", voice.pluckDamping);
    voice.pluckBrightness = number(*it, "brightness", voice.pluckBrightness);
  }
  if (auto it = spec.find("partials"); it != spec.end()) {
    for (const auto& p : *it) {
      if (!p.is_array() || p.size() != 3) throw std::runtime_error("a partial is [ratio, amplitude, decay]");
      voice.partials.push_back({p[0].get<double>(), p[1].get<double>(), p[2].get<double>()});
    }
  }
  if (auto it = spec.find("env"); it != spec.end()) {
    requireKnownKeys(*it, {"attack", "hold", "decay", "sustain", "release", "curve"}, "env");
    Envelope& e = voice.envelope;
    e.attack = number(*it, "attack", e.attack);
    e.hold = number(*it, "hold", e.hold);
    e.decay = number(*it, "decay", e.decay);
    e.sustain = number(*it, "sustain", e.sustain);
    e.release = number(*it, "release", e.release);
    e.curve = number(*it, "curve", e.curve);
  }
  if (auto it = spec.find("filter"); it != spec.end()) {
    requireKnownKeys(*it, {"type", "cutoff", "cutoffEnd", "q"}, "filter");
    voice.filter.type = filterTypeOf(it->value("type", std::string("lowpass")));
    voice.filter.cutoff = number(*it, "cutoff", voice.filter.cutoff);
    voice.filter.cutoffEnd = number(*it, "cutoffEnd", 0.0);
    voice.filter.q = number(*it, "q", voice.filter.q);
  }
  if (voice.wave == Voice::Wave::Partials && voice.partials.empty()) {
    throw std::runtime_error("a partials voice needs \"partials\"");
  }
  return voice;
}

std::vector<float> renderVoice(const Voice& voice, double semitones, double stretch, std::mt19937& random) {
  const double pitch = std::pow(2.0, semitones / 12.0);
  const double gate = voice.gateLength() * stretch;
  Envelope envelope = voice.envelope;
  envelope.attack *= stretch;
  envelope.hold *= stretch;
  envelope.decay *= stretch;
  envelope.release *= stretch;
  const double duration = gate + envelope.release;
  // Example with default envelope and stretch 1: gate 0.202 s plus release 0.05 s gives 0.252 s,
  // and ceil(11113.2) gives 11114 samples.
  const size_t count = static_cast<size_t>(std::ceil(duration * kSampleRate));
  std::vector<float> out(count);

  const double f0 = voice.frequency * pitch;
  const double f1 = voice.frequencyEnd > 0 ? voice.frequencyEnd * pitch : f0;
  // With no sweepTime, the sweep lasts the unstretched gate length, then gets stretched like the
  // envelope.
  const double sweep = (voice.sweepTime > 0 ? voice.sweepTime : voice.gateLength()) * stretch;
  const double fmIndexEnd = voice.fmIndexEnd >= 0 ? voice.fmIndexEnd : voice.fmIndex;
  // The cutoff moves with the pitch, so a transposed note keeps the same tone colour.
  const double c0 = voice.filter.cutoff * pitch;
  const double c1 = voice.filter.cutoffEnd > 0 ? voice.filter.cutoffEnd * pitch : c0;
  StateVariableFilter filter(voice.filter.q);
  std::uniform_real_distribution<double> noise(-1.0, 1.0);
  // The string is built for every wave type, so it always draws one period of numbers from
  // `random` before any noise sample.
  PluckedString string(f0, voice.pluckDamping, voice.pluckBrightness, random);
  std::vector<double> partialPhases(voice.partials.size(), 0.0);
  double phase = 0.0, modPhase = 0.0;

  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double x = sweep > 0 ? std::min(t / sweep, 1.0) : 1.0;
    // The sweep is geometric. From 200 Hz to 100 Hz, the frequency at x=0.5 is 141.4 Hz.
    double frequency = f0 * std::pow(f1 / f0, x);
    if (voice.vibratoDepth > 0) {
      // vibratoDepth is in semitones, so a depth of 0.2 moves the frequency by about ±1.2%.
      frequency *= std::pow(2.0, voice.vibratoDepth * std::sin(kTwoPi * voice.vibratoRate * t) / 12.0);
    }
    const double step = frequency / kSampleRate;
    double sample = 0.0;
    switch (voice.wave) {
      case Voice::Wave::Sine: {
        double mod = 0.0;
        if (voice.fmRatio > 0) {
          // The FM index moves linearly from fmIndex to fmIndexEnd with sweep progress x. The
          // modulator runs at fmRatio times the carrier frequency.
          mod = (voice.fmIndex + (fmIndexEnd - voice.fmIndex) * x) * std::sin(kTwoPi * modPhase);
          modPhase = std::fmod(modPhase + step * voice.fmRatio, 1.0);
        }
        sample = std::sin(kTwoPi * phase + mod);
        break;
      }
      case Voice::Wave::Triangle:
        sample = 4.0 * std::abs(phase - 0.5) - 1.0;
        break;
      case Voice::Wave::Saw:
        sample = 2.0 * phase - 1.0 - polyBlep(phase, step);
        break;
      case Voice::Wave::Square: {
        sample = phase < voice.duty ? 1.0 : -1.0;
        // The first correction smooths the rising edge at phase 0, and the second smooths the
        // falling edge at `duty`.
        sample += polyBlep(phase, step) - polyBlep(std::fmod(phase + 1.0 - voice.duty, 1.0), step);
        break;
      }
      case Voice::Wave::Noise:
        sample = noise(random);
        break;
      case Voice::Wave::Pluck:
        sample = string.next();
        break;
      case Voice::Wave::Partials: {
        for (size_t p = 0; p < voice.partials.size(); ++p) {
          const Partial& partial = voice.partials[p];
          // Each partial decays on its own stretched time constant, which is independent of the
          // envelope.
          sample += partial.amplitude * std::exp(-t / (partial.decay * stretch)) * std::sin(kTwoPi * partialPhases[p]);
          partialPhases[p] = std::fmod(partialPhases[p] + step * partial.ratio, 1.0);
        }
        break;
      }
    }
    // The phase advances after the sample is taken, so the first sample is read at phase 0.
    phase = std::fmod(phase + step, 1.0);
    if (voice.filter.type != Filter::Type::None) {
      const double cutoff = c0 * std::pow(c1 / c0, sweep > 0 ? x : 1.0);
      sample = filter.process(sample, cutoff, voice.filter.type);
    }
    // Dividing by tanh(drive) keeps a full-scale ±1 input at ±1.
    if (voice.drive > 0) sample = std::tanh(voice.drive * sample) / std::tanh(voice.drive);
    // The envelope uses the stretched times and gate, so a longer stretch also lengthens the
    // attack and release.
    out[i] = static_cast<float>(sample * voice.gain * envelope.level(t, gate));
  }
  return out;
}

}  // namespace sound_baker
