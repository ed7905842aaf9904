#pragma once
// The game's one source of randomness, seedable so that tests and headless runs repeat exactly.
#include <cstdint>

#include "os/service.h"

namespace os {

class Random : public Service<Random> {
 public:
  void seed(uint64_t seed);
  uint32_t next32();
  // A 32-bit draw divided by 2^32, in double precision: [0, 1).
  double uniform();
  // A uniform integer in [0, n); 0 when n is 0.
  uint32_t below(uint32_t n);

 private:
  friend Service<Random>;
  uint64_t state_[2];
  Random();
};

}  // namespace os
