/*
 * Produces sound as float samples: the sources make one sample per call, the envelope functions
 * scale it, and the buffer functions add, level and fade the results. Osc and Svf carry their
 * phase and filter memory from call to call, so an instance serves one signal and must be called
 * once per sample, in order. Osc draws noise from its own Rng, so its seed fixes the output. The
 * envelopes keep nothing and depend on their arguments alone.
 */
#include "Dsp.h"

#include <algorithm>
#include <cmath>

int Samples(float seconds) { return std::max(0, static_cast<int>(std::lround(seconds * kRate))); }

float MidiToHz(float midi) { return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f); }

Rng::Rng(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {
  // A xorshift state of zero would yield zero for ever, so that one outcome of the seed mixing is
  // replaced by 1.
  if (state == 0) state = 1;
}

uint32_t Rng::Next() {
  state ^= state >> 12;
  state ^= state << 25;
  state ^= state >> 27;
  return static_cast<uint32_t>((state * 0x2545F4914F6CDD1Dull) >> 32);
}

// Keeps 24 bits, which a float holds exactly, so the largest result is 16777215 / 16777216 and
// never rounds up to 1.
float Rng::Uniform() { return static_cast<float>(Next() >> 8) / 16777216.0f; }

float Rng::Signed() { return Uniform() * 2.0f - 1.0f; }

namespace {
// Band-limiting correction around a discontinuity of a phase in [0, 1) advancing by dt per sample.
float PolyBlep(double t, double dt) {
  // Just after the jump the correction climbs from -1 to 0, and just before it from 0 to 1. For a
  // saw at phase 0 the raw -1 thus becomes 0, halfway across the jump.
  if (t < dt) {
    t /= dt;
    return static_cast<float>(t + t - t * t - 1.0);
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return static_cast<float>(t * t + t + t + 1.0);
  }
  return 0.0f;
}
}  // namespace

Osc::Osc(Wave w, uint64_t seed, float pulseWidth) : wave(w), width(pulseWidth), rng(seed) {}

float Osc::Next(float frequency) {
  // The cap of 0.5 keeps the two correction zones from overlapping and lets the single subtraction
  // below bring the phase back under 1.
  const double dt = std::clamp(static_cast<double>(frequency) / kRate, 0.0, 0.5);
  float y = 0;
  switch (wave) {
    case Wave::Sine:
      y = std::sin(static_cast<float>(2.0 * kPi * phase));
      break;
    case Wave::Saw:
      y = static_cast<float>(2.0 * phase - 1.0) - PolyBlep(phase, dt);
      break;
    case Wave::Square:
    case Wave::Pulse: {
      const double w = wave == Wave::Square ? 0.5 : width;
      y = phase < w ? 1.0f : -1.0f;
      y += PolyBlep(phase, dt);
      y -= PolyBlep(std::fmod(phase + 1.0 - w, 1.0), dt);
      y -= static_cast<float>(2.0 * w - 1.0);  // a narrow pulse sits off centre: keep it free of DC
      break;
    }
    case Wave::Triangle:  // its harmonics fall fast enough that it needs no correction
      y = static_cast<float>(1.0 - 4.0 * std::fabs(phase - 0.5));
      break;
    case Wave::Noise:
      y = rng.Signed();
      break;
  }
  phase += dt;
  if (phase >= 1.0) phase -= 1.0;
  return y;
}

Svf::Out Svf::Process(float x, float cutoff, float q) {
  if (cutoff != lastCutoff || q != lastQ) {  // most filters hold one cutoff: skip the tangent then
    lastCutoff = cutoff;
    lastQ = q;
    const float g = std::tan(kPi * std::clamp(cutoff, 10.0f, kRate * 0.45f) / kRate);
    k = 1.0f / std::max(q, 0.05f);
    a1 = 1.0f / (1.0f + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
  }
  const float v3 = x - ic2;
  const float v1 = a1 * ic1 + a2 * v3;
  const float v2 = ic2 + a2 * ic1 + a3 * v3;
  ic1 = 2.0f * v1 - ic1;
  ic2 = 2.0f * v2 - ic2;
  return {v2, v1, x - k * v1 - v2};
}

float Adsr(float t, float length, float attack, float decay, float sustain, float release) {
  if (t < 0) return 0;
  float level;
  if (t < attack) {
    level = t / attack;
  } else if (t < attack + decay) {
    level = 1.0f - (1.0f - sustain) * (t - attack) / decay;
  } else {
    level = sustain;
  }
  // A note may end inside its attack: with length 0.05 and attack 0.1 the release starts from 0.5,
  // not from the sustain level.
  if (t > length) {
    // Release from the level held at the note's end.
    float held = length < attack
                     ? length / attack
                     : (length < attack + decay ? 1.0f - (1.0f - sustain) * (length - attack) / decay : sustain);
    float r = (t - length) / release;
    return r >= 1.0f ? 0.0f : held * (1.0f - r);
  }
  return level;
}

float Decay(float t, float attack, float tau) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / tau);
}

float Glide(float t, float f0, float f1, float tau) { return f1 + (f0 - f1) * std::exp(-t / tau); }

void MixAt(Buffer& dst, const Buffer& src, float atSeconds, float gain) {
  const size_t at = static_cast<size_t>(Samples(atSeconds));
  if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.0f);
  for (size_t i = 0; i < src.size(); ++i) dst[at + i] += src[i] * gain;
}

void MixWrapped(Buffer& loop, const Buffer& src, int64_t at, float gain) {
  const int64_t n = static_cast<int64_t>(loop.size());
  if (n == 0) return;
  // The % operator keeps the sign of at, so n is added and the sum reduced again: at -3 in a loop
  // of 10 gives 7.
  int64_t j = ((at % n) + n) % n;
  for (float s : src) {
    loop[static_cast<size_t>(j)] += s * gain;
    if (++j == n) j = 0;
  }
}

void Normalize(Buffer& b, float peak) {
  float m = 0;
  for (float s : b) m = std::max(m, std::fabs(s));
  if (m <= 0) return;
  const float k = peak / m;
  for (float& s : b) s *= k;
}

void FadeEdges(Buffer& b, float inSeconds, float outSeconds) {
  const size_t n = b.size();
  const size_t fi = std::min(n, static_cast<size_t>(Samples(inSeconds)));
  const size_t fo = std::min(n, static_cast<size_t>(Samples(outSeconds)));
  for (size_t i = 0; i < fi; ++i) b[i] *= static_cast<float>(i) / static_cast<float>(fi);
  for (size_t i = 0; i < fo; ++i) b[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(fo);
}

float Saturate(float x) {
  // A rational tanh: the same soft knee at a fraction of the cost, exact 1 from |x| = 3 on.
  if (x > 3.0f) return 1.0f;
  if (x < -3.0f) return -1.0f;
  const float x2 = x * x;
  // At x = 3 this is 3 * 36 / 108 = 1, so the curve meets the clamp without a step.
  return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}
