/*
 * Turns a JSON effect recipe into layers, an optional echo and variants, and bakes one variant by
 * mixing every layer at its stretched start time, then echoing, trimming and normalising the sum.
 */
#include "effect.h"

#include <cmath>
#include <random>
#include <stdexcept>

#include "json_fields.h"

namespace sound_baker {

EffectRecipe parseEffect(const nlohmann::json& spec) {
  requireKnownKeys(spec, {"comment", "peak", "echo", "layers", "variants"}, "effect recipe");
  EffectRecipe recipe;
  recipe.peak = static_cast<float>(number(spec, "peak", recipe.peak));
  if (auto it = spec.find("echo"); it != spec.end()) recipe.echo = parseEcho(*it);
  for (const auto& layer : spec.at("layers")) recipe.layers.push_back(parseVoice(layer));
  unsigned index = 0;
  for (const auto& item : spec.at("variants")) {
    requireKnownKeys(item, {"file", "semitones", "stretch", "seed"}, "variant");
    Variant variant;
    variant.file = item.at("file").get<std::string>();
    variant.semitones = number(item, "semitones", 0.0);
    variant.stretch = number(item, "stretch", 1.0);
    // The `++index` argument is evaluated for every variant, so a missing seed defaults to the
    // variant's 1-based position in the list, whether or not other variants give their own seeds.
    variant.seed = item.value("seed", ++index);
    recipe.variants.push_back(variant);
  }
  if (recipe.layers.empty() || recipe.variants.empty()) {
    throw std::runtime_error("an effect recipe needs layers and variants");
  }
  return recipe;
}

std::vector<float> bakeEffect(const EffectRecipe& recipe, const Variant& variant) {
  // One generator, seeded per variant, is consumed by the layers in order, so a seed always
  // reproduces the same noise, while reordering the layers changes it.
  std::mt19937 random(variant.seed);
  std::vector<float> mix;
  for (const Voice& layer : recipe.layers) {
    // For example, a layer that starts at 0.1 s with stretch 2 at 44100 Hz begins at round(0.1 * 2
    // * 44100) = 8820 samples.
    const size_t offset = static_cast<size_t>(std::lround(layer.start * variant.stretch * kSampleRate));
    mixInto(mix, renderVoice(layer, variant.semitones, variant.stretch, random), offset, 1.0f);
  }
  applyEcho(mix, recipe.echo);
  trimTail(mix);
  normalize(mix, recipe.peak);
  return mix;
}

}  // namespace sound_baker
