// The one seeded random generator of the game. Own algorithm (xoshiro128**), so a seed gives the same
// sequence on every platform and library; a test or a replay sets the seed.
#pragma once

#include <cstdint>

class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  uint32_t NextU32();
  // Uniform in [0, 1).
  float Value();
  double NextDouble();
  // Integers: min inclusive, max exclusive (min when max <= min).
  int Range(int minInclusive, int maxExclusive);
  // Floats: both ends inclusive.
  float Range(float minInclusive, float maxInclusive);

  // The generator every game system draws from (one per game context, seeded 1 until the app seeds it).
  static Random& Global();

 private:
  uint32_t s[4];
};
