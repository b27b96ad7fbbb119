/*
 * Expands a 64-bit seed into four state words and advances them one 32-bit draw at a time. Every
 * other result is built on that draw, so the order of calls decides what each caller gets.
 * NextDouble uses two draws, the others one, and an integer Range with an empty span none.
 */
#include "platform/base/Random.h"

#include "platform/base/GameContext.h"

namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void Random::Seed(uint64_t seed) {
  uint64_t x = seed;
  uint64_t a = SplitMix(x), b = SplitMix(x);
  s[0] = static_cast<uint32_t>(a);
  s[1] = static_cast<uint32_t>(a >> 32);
  s[2] = static_cast<uint32_t>(b);
  s[3] = static_cast<uint32_t>(b >> 32);
  // An all-zero state would yield zeros forever, as the step only shifts, rotates and xors.
  if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;
}

uint32_t Random::NextU32() {
  const uint32_t result = Rotl(s[1] * 5, 7) * 9;
  const uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 11);
  return result;
}

// 24 bits fit a float exactly, so the largest result is 16777215/16777216, below 1.
float Random::Value() { return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f); }

double Random::NextDouble() {
  // 27 high bits and 26 low bits make the 53 a double holds exactly.
  uint64_t hi = NextU32() >> 5, lo = NextU32() >> 6;
  return static_cast<double>((hi << 26) | lo) * (1.0 / 9007199254740992.0);
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Multiply-shift keeps the bias below 2^-32 for any span that fits in 32 bits.
  uint64_t r = (static_cast<uint64_t>(NextU32()) * span) >> 32;
  // For Range(10, 16) the span is 6; a draw of 2^31 gives r = 3 and returns 13.
  return static_cast<int>(minInclusive + static_cast<int64_t>(r));
}

float Random::Range(float minInclusive, float maxInclusive) {
  float t = static_cast<float>(NextU32()) * (1.0f / 4294967295.0f);
  return minInclusive + (maxInclusive - minInclusive) * t;
}

Random& Random::Global() { return GameContext::Current().Get<Random>(); }
