// Building blocks of the synthesised sounds: a seeded random source (the output must be the same on every
// build), oscillators, envelopes, filters and buffer operations. Everything runs at one sample rate.
#pragma once

#include <cstdint>
#include <vector>

// The output device's rate, so that loading a sound converts its samples and never resamples them.
constexpr int kRate = 44100;
constexpr float kPi = 3.14159265358979f;

using Buffer = std::vector<float>;

int Samples(float seconds);
float MidiToHz(float midi);

// xorshift64*: the same numbers everywhere, unlike the standard distributions.
class Rng {
 public:
  explicit Rng(uint64_t seed);
  uint32_t Next();
  float Uniform();  // [0, 1)
  float Signed();   // [-1, 1)

 private:
  uint64_t state;
};

enum class Wave { Sine, Triangle, Square, Saw, Pulse, Noise };

// A phase-accumulating oscillator; square, saw and pulse are band-limited (polyBLEP) so high notes do not
// alias into harshness.
class Osc {
 public:
  explicit Osc(Wave wave, uint64_t seed = 1, float pulseWidth = 0.25f);
  float Next(float frequency);
  void SetPhase(double p) { phase = p; }

 private:
  Wave wave;
  double phase = 0;
  float width;
  Rng rng;
};

// Zero-delay-feedback state-variable filter: stable for any cutoff below half the rate.
class Svf {
 public:
  struct Out {
    float low, band, high;
  };
  Out Process(float x, float cutoff, float q);
  float Low(float x, float cutoff, float q = 0.707f) { return Process(x, cutoff, q).low; }
  float Band(float x, float cutoff, float q = 1.0f) { return Process(x, cutoff, q).band; }
  float High(float x, float cutoff, float q = 0.707f) { return Process(x, cutoff, q).high; }

 private:
  float ic1 = 0, ic2 = 0;
  float lastCutoff = -1, lastQ = -1;
  float k = 0, a1 = 0, a2 = 0, a3 = 0;
};

// Envelopes, `t` in seconds from the note's start.
float Adsr(float t, float length, float attack, float decay, float sustain, float release);
float Decay(float t, float attack, float tau);  // linear attack, then exponential fall with time constant tau
// Exponential glide from f0 to f1 with time constant tau.
float Glide(float t, float f0, float f1, float tau);

// Adds `src` into `dst` from `atSeconds` on, growing `dst` as needed.
void MixAt(Buffer& dst, const Buffer& src, float atSeconds, float gain = 1.0f);
// Adds `src` into the circular `loop` from sample `at` on: tails past the end come back at the start.
void MixWrapped(Buffer& loop, const Buffer& src, int64_t at, float gain = 1.0f);
// Scales so that the loudest sample is `peak`.
void Normalize(Buffer& b, float peak);
// Short fades at both ends so a sound never starts or stops with a click.
void FadeEdges(Buffer& b, float inSeconds, float outSeconds);
// Soft saturation, for warmth and to tame peaks.
float Saturate(float x);
