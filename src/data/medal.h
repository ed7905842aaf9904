#pragma once
// The medal a run's score earns: a skeleton animation with a coloured caption. Only its fields are used; it is
// never drawn itself. Every field starts at zero or empty.
#include <string>
#include <string_view>

#include "engine/geometry.h"

namespace data {

class Medal {
 public:
  std::string file;  // skeleton animation file
  std::string name;  // caption
  std::string appearAnimation;
  std::string loopAnimation;
  std::string achievementID;  // achievement raised by 1 when the medal is shown; empty: none
  engine::Color3B textColor = engine::Color3B::black();
  int score = 0;  // threshold = score x scoreMultiplier
  int scoreMultiplier = 0;

  // Sets textColor from "RRGGBB" (colorFromHexString). Write-only.
  void setColor(std::string_view text);
};

// Six hex digits "RRGGBB" (either case; a byte that is no hex digit counts as 0) to a colour; any other length
// gives white.
engine::Color3B colorFromHexString(std::string_view text);

}  // namespace data
