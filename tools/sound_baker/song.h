#pragma once
// A music loop: instruments (voices) played by step patterns, bar by bar, mixed to stereo with a ping-pong echo.
//
// A pattern is one bar of whitespace-separated steps: "." rest, "-" holds the previous note, "x"/"X"/"o" hit the
// instrument at its own pitch (normal, accent, ghost), a note name ("D4", "F#3") plays that pitch.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "mix.h"
#include "voice.h"

namespace sound_baker {

struct Track {
  Voice instrument;
  bool legato = false;  // the note's length is its gate; otherwise the instrument's own envelope decides
  float gain = 1.0f;
  float echoSend = 0.0f;
  std::vector<std::vector<std::string>> patterns;  // each: the steps of one bar
  std::vector<size_t> order;                       // pattern index of every bar
};

struct Song {
  std::string file;
  double bpm = 120.0;
  int bars = 8;
  int stepsPerBar = 16;  // a bar is four beats
  double swing = 0.0;    // delay of every second step, as a fraction of a step
  float peak = 0.85f;
  Echo echo;
  std::vector<Track> tracks;

  // The loop is a whole number of AAC frames (1024 samples), so the encoder pads nothing at its end and the loop
  // decodes to exactly its length; the tempo bends by a hair to allow that.
  size_t loopFrames() const;
  double stepSeconds() const;
};

Song parseSong(const nlohmann::json& spec);

// Interleaved stereo of exactly one loop; notes ringing over the loop's end sound again at its start, so the loop
// repeats without a seam.
std::vector<float> renderSong(const Song& song);

}  // namespace sound_baker
