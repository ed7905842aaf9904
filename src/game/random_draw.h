#pragma once
// The game's random draws, all from the one shared source so that a seed replays a run exactly.
#include <cstdint>

#include "os/random.h"

namespace game {

// U: a uniform value in [0, 1), a 32-bit draw divided by 2^32 in double precision.
inline double randomUniform() { return os::Random::instance().uniform(); }

// A uniform integer below n.
inline uint32_t randomBelow(uint32_t n) { return os::Random::instance().below(n); }

}  // namespace game
