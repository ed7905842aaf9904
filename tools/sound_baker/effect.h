#pragma once
// A sound-effect recipe: layered voices mixed into one mono sound, with variants that each bake a file of their
// own (another seed for the noise, a transposition, a stretch in time).
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "mix.h"
#include "voice.h"

namespace sound_baker {

struct Variant {
  std::string file;  // output base name, without extension
  double semitones = 0.0;
  double stretch = 1.0;
  unsigned seed = 1;
};

struct EffectRecipe {
  std::vector<Voice> layers;
  std::vector<Variant> variants;
  Echo echo;
  float peak = 0.9f;
};

EffectRecipe parseEffect(const nlohmann::json& spec);

// The finished mono sound of one variant, normalised to the recipe's peak.
std::vector<float> bakeEffect(const EffectRecipe& recipe, const Variant& variant);

}  // namespace sound_baker
