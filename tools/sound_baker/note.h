#pragma once
// Note names ("A4", "C#5", "Bb2") to frequencies in equal temperament, A4 = 440 Hz.
#include <optional>
#include <string_view>

namespace sound_baker {

std::optional<double> noteFrequency(std::string_view name);

}  // namespace sound_baker
