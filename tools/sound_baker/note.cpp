/*
 * Parses a letter, an optional '#' or 'b' and a signed integer octave, then converts the resulting
 * MIDI number to an equal-tempered frequency.
 */
#include "note.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace sound_baker {

std::optional<double> noteFrequency(std::string_view name) {
  static constexpr int kSemitoneOfLetter[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2) return std::nullopt;
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  if (letter < 'A' || letter > 'G') return std::nullopt;
  int semitone = kSemitoneOfLetter[letter - 'A'];
  size_t pos = 1;
  if (name[pos] == '#') {
    ++semitone;
    ++pos;
  } else if (name[pos] == 'b') {
    --semitone;
    ++pos;
  }
  int octave = 0;
  auto [end, error] = std::from_chars(name.data() + pos, name.data() + name.size(), octave);
  if (error != std::errc() || end != name.data() + name.size()) return std::nullopt;
  // e.g. "C#5": semitone 1, midi (5 + 1) * 12 + 1 = 73, giving 440 * 2^(4/12) ≈ 554.37 Hz.
  const int midi = (octave + 1) * 12 + semitone;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

}  // namespace sound_baker
