/*
 * Parses a song recipe into tracks of step patterns and renders a seamless stereo loop from them.
 * parseSong reads the song header before its tracks, because parseTrack checks the pattern lengths
 * and the bar order against stepsPerBar and bars. renderSong turns each track into timed notes,
 * renders every note with the track's instrument, then pans and mixes it into two passes of the
 * loop plus a mono echo send. The loop length is rounded to whole AAC frames and the step length
 * derives from it, so the timing follows the rounded length rather than the exact tempo.
 */
#include "song.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <sstream>
#include <stdexcept>

#include "json_fields.h"
#include "note.h"

namespace sound_baker {
namespace {

// Whitespace separates the steps, and "|" is only a visual divider that is dropped before
// counting.
std::vector<std::string> stepsOf(const std::string& bar, int stepsPerBar) {
  std::istringstream in(bar);
  std::vector<std::string> steps;
  for (std::string step; in >> step;) {
    if (step != "|") steps.push_back(step);
  }
  if (static_cast<int>(steps.size()) != stepsPerBar) {
    throw std::runtime_error("a pattern bar has " + std::to_string(steps.size()) + " steps, not " +
                             std::to_string(stepsPerBar) + ": \"" + bar + "\"");
  }
  for (const std::string& step : steps) {
    const bool known =
        step == "." || step == "-" || step == "x" || step == "X" || step == "o" || noteFrequency(step).has_value();
    if (!known) throw std::runtime_error("unknown step \"" + step + "\"");
  }
  return steps;
}

Track parseTrack(const nlohmann::json& spec, const nlohmann::json& instruments, const Song& song) {
  requireKnownKeys(spec, {"instrument", "legato", "gain", "echo", "pan", "patterns", "order", "comment"}, "track");
  Track track;
  track.instrument = parseVoice(instruments.at(spec.at("instrument").get<std::string>()));
  track.instrument.pan = number(spec, "pan", track.instrument.pan);
  track.legato = spec.value("legato", false);
  track.gain = static_cast<float>(number(spec, "gain", 1.0));
  track.echoSend = static_cast<float>(number(spec, "echo", 0.0));
  for (const auto& bar : spec.at("patterns"))
    track.patterns.push_back(stepsOf(bar.get<std::string>(), song.stepsPerBar));
  if (auto it = spec.find("order"); it != spec.end()) {
    track.order = it->get<std::vector<size_t>>();
  } else {
    // Without an order, the patterns cycle: 3 patterns over 8 bars give 0,1,2,0,1,2,0,1.
    for (int bar = 0; bar < song.bars; ++bar) track.order.push_back(static_cast<size_t>(bar) % track.patterns.size());
  }
  if (static_cast<int>(track.order.size()) != song.bars)
    throw std::runtime_error("a track's order must list every bar");
  for (size_t index : track.order) {
    if (index >= track.patterns.size()) throw std::runtime_error("a track's order names a missing pattern");
  }
  return track;
}

struct Note {
  double start;      // seconds from the loop's start
  double length;     // seconds until the next step that is not a hold
  double semitones;  // relative to the instrument's own pitch
  float velocity;
};

std::vector<Note> notesOf(const Track& track, const Song& song) {
  std::vector<Note> notes;
  const double step = song.stepSeconds();
  for (size_t bar = 0; bar < track.order.size(); ++bar) {
    const auto& steps = track.patterns[track.order[bar]];
    for (size_t i = 0; i < steps.size(); ++i) {
      const std::string& token = steps[i];
      // A hold lengthens the previous note by one step, across bar lines too; a hold before any
      // note acts as a rest.
      if (token == "-" && !notes.empty()) {
        notes.back().length += step;
        continue;
      }
      if (token == "." || token == "-") continue;
      // Odd steps are delayed by swing times a step; swing 0.2, for example, pushes every second
      // step a fifth of a step late.
      const double swing = (i % 2 == 1) ? song.swing * step : 0.0;
      const double start = (static_cast<double>(bar * steps.size() + i)) * step + swing;
      float velocity = token == "X" ? 1.0f : token == "o" ? 0.45f : 0.8f;
      double semitones = 0.0;
      if (auto hz = noteFrequency(token)) {
        // Note names become an offset from the instrument's own frequency, e.g. A5 on a 440 Hz
        // instrument is 12 semitones up.
        semitones = 12.0 * std::log2(*hz / track.instrument.frequency);
        velocity = 0.85f;
      }
      notes.push_back({start, step, semitones, velocity});
    }
  }
  return notes;
}

}  // namespace

size_t Song::loopFrames() const {
  constexpr double kAacFrame = 1024.0;
  constexpr double kBeatsPerBar = 4.0;
  // e.g. 120 bpm over 4 bars: 0.5 * 4 * 4 * 44100 = 352800 frames, 344.5 AAC frames round to 345,
  // giving 353280.
  const double frames = 60.0 / bpm * kBeatsPerBar * bars * kSampleRate;
  return static_cast<size_t>(std::max(1.0, std::round(frames / kAacFrame)) * kAacFrame);
}

double Song::stepSeconds() const { return static_cast<double>(loopFrames()) / kSampleRate / (bars * stepsPerBar); }

Song parseSong(const nlohmann::json& spec) {
  requireKnownKeys(spec, {"comment", "song", "instruments", "tracks"}, "song recipe");
  const auto& head = spec.at("song");
  requireKnownKeys(head, {"file", "bpm", "bars", "steps", "swing", "peak", "echo"}, "song");
  Song song;
  song.file = head.at("file").get<std::string>();
  song.bpm = number(head, "bpm", song.bpm);
  song.bars = head.value("bars", song.bars);
  song.stepsPerBar = head.value("steps", song.stepsPerBar);
  song.swing = number(head, "swing", 0.0);
  song.peak = static_cast<float>(number(head, "peak", song.peak));
  if (auto it = head.find("echo"); it != head.end()) song.echo = parseEcho(*it);
  for (const auto& track : spec.at("tracks")) song.tracks.push_back(parseTrack(track, spec.at("instruments"), song));
  return song;
}

std::vector<float> renderSong(const Song& song) {
  // Every note is mixed into two passes of the loop; the second pass, which also carries the first one's tails, is
  // the loop.
  const size_t loopFrames = song.loopFrames();
  std::vector<float> stereo(4 * loopFrames, 0.0f);
  std::vector<float> send(2 * loopFrames, 0.0f);
  // A fixed seed makes every bake of a song identical.
  std::mt19937 random(7);
  for (const Track& track : song.tracks) {
    // Constant-power pan: -1 gives angle 0 (fully left), 0 gives pi/4 with both gains near 0.707,
    // and 1 gives pi/2 (fully right).
    const double angle = (track.instrument.pan + 1.0) * std::numbers::pi / 4.0;
    const float left = static_cast<float>(std::cos(angle)), right = static_cast<float>(std::sin(angle));
    for (const Note& note : notesOf(track, song)) {
      Voice voice = track.instrument;
      if (track.legato) voice.gate = note.length;
      const std::vector<float> sound = renderVoice(voice, note.semitones, 1.0, random);
      const float gain = track.gain * note.velocity;
      for (size_t pass = 0; pass < 2; ++pass) {
        // The second copy starts one loop later, so first-pass tails spill into the kept loop's
        // start, and samples past two loops are dropped.
        const size_t start =
            static_cast<size_t>(std::lround((note.start + voice.start) * kSampleRate)) + pass * loopFrames;
        for (size_t i = 0; i < sound.size() && start + i < 2 * loopFrames; ++i) {
          const float s = gain * sound[i];
          stereo[2 * (start + i)] += left * s;
          stereo[2 * (start + i) + 1] += right * s;
          send[start + i] += track.echoSend * s;
        }
      }
    }
  }
  // The echo runs over both passes, so repeats started in the first pass also reach the kept
  // second pass.
  addPingPongEcho(stereo, send, song.echo);
  std::vector<float> loop(stereo.begin() + static_cast<std::ptrdiff_t>(2 * loopFrames), stereo.end());
  normalize(loop, song.peak);
  return loop;
}

}  // namespace sound_baker
