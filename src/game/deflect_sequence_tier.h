#pragma once
// How a deflect sequence looks and sounds by its length: the tier of a closed sequence with its cheer, sound,
// aura and ninja tint, and the hit counter shown while it grows.
#include <string>

#include "engine/geometry.h"

namespace game {

struct DeflectSequenceTier {
  int tier;              // 1 to 4
  const char* cheerKey;  // localized cheer text
  float fontSize;        // cheer size in phone points
  engine::Color3B cheerColor;
  const char* sound;          // effect of type "normal"
  const char* auraAnimation;  // animation of "Animations/Aura.json"
  float auraScale;            // skeleton scale before the device ratio
  float tint;                 // the ninja's three tint values at the start of the flash
};

// The tier of a closed sequence of n deflections: 3-5, 6-10, 11-19, 20 and more; null below 3.
const DeflectSequenceTier* deflectSequenceTier(int n);

// The overdrive meter gain of a closed sequence of n >= 3 deflections; long sequences gain more per deflection.
int deflectSequenceMeterGain(int n);

// The counter sound of the n-th deflection (n >= 3): "combo1" for 3 climbing to "combo13", which stays from 15 on.
std::string hitCounterSound(int n);

// The hit counter's text colour for n deflections.
engine::Color3B hitCounterColor(int n);

}  // namespace game
