/*
 * Checks the shared random generator: the same seed repeats its draws, uniform stays in [0, 1) and
 * spreads across it, and below(n) returns every value under n. Each test seeds first, because the
 * instance is shared.
 */
#include "os/random.h"

#include <gtest/gtest.h>

#include <set>

using os::Random;

TEST(Random, SameSeedRepeatsTheSameDraws) {
  Random& r = Random::instance();
  r.seed(99);
  std::vector<uint32_t> first;
  for (int i = 0; i < 100; ++i) first.push_back(r.next32());
  r.seed(99);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(first[i], r.next32());
}

TEST(Random, UniformStaysInUnitIntervalAndSpreads) {
  Random& r = Random::instance();
  r.seed(7);
  double low = 1, high = 0, sum = 0;
  const int n = 20000;
  for (int i = 0; i < n; ++i) {
    double u = r.uniform();
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
    low = std::min(low, u);
    high = std::max(high, u);
    sum += u;
  }
  // With 20000 draws, values near both ends and a mean near 0.5 are expected.
  EXPECT_LT(low, 0.01);
  EXPECT_GT(high, 0.99);
  EXPECT_NEAR(sum / n, 0.5, 0.02);
}

TEST(Random, BelowCoversEveryValueAndNothingElse) {
  Random& r = Random::instance();
  r.seed(3);
  for (uint32_t n : {1u, 2u, 3u, 7u, 1000u}) {
    std::set<uint32_t> seen;
    for (int i = 0; i < 20000; ++i) {
      uint32_t v = r.below(n);
      ASSERT_LT(v, n);
      seen.insert(v);
    }
    EXPECT_EQ(seen.size(), n) << "n=" << n;
  }
  // below(0) gives 0 instead of failing.
  EXPECT_EQ(r.below(0), 0u);
}
