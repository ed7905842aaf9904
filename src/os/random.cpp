#include "os/random.h"

#include <chrono>
#include <mutex>

namespace os {
namespace {

// splitmix64 spreads any seed over the generator's whole state.
uint64_t splitmix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

std::mutex& randomMutex() {
  static std::mutex m;
  return m;
}

}  // namespace

Random::Random() { seed(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())); }

void Random::seed(uint64_t seed) {
  std::lock_guard lock(randomMutex());
  state_[0] = splitmix64(seed);
  state_[1] = splitmix64(seed);
}

uint32_t Random::next32() {
  // xorshift128+: fast, small state, good enough for gameplay.
  std::lock_guard lock(randomMutex());
  uint64_t s1 = state_[0];
  const uint64_t s0 = state_[1];
  state_[0] = s0;
  s1 ^= s1 << 23;
  state_[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
  return static_cast<uint32_t>((state_[1] + s0) >> 32);
}

double Random::uniform() { return static_cast<double>(next32()) / 4294967296.0; }

uint32_t Random::below(uint32_t n) {
  if (n == 0) return 0;
  // Reject the top slice of the range that would make low values more likely.
  const uint32_t limit = static_cast<uint32_t>(-n) % n;
  for (;;) {
    uint32_t r = next32();
    if (r >= limit) return r % n;
  }
}

}  // namespace os
