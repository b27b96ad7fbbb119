/*
 * Renders single notes and drum hits, each call returning a fresh buffer of samples. Most voices
 * step through time, shape oscillators or sines with filters, and multiply by an envelope; Pluck
 * instead adds up one harmonic after another. For pitched notes the length is the held part, and
 * the buffer is longer to make room for the release or ring. Oscillators, filters and phases are
 * local, so calls share no state here, and noise takes its seed from the caller where a voice has
 * a seed parameter.
 */
#include "Voices.h"

#include <algorithm>
#include <cmath>

// A sum of up to ten harmonics, where higher ones start weaker and die sooner, so the tone darkens
// as it rings. Brightness flattens the slope: at 0.9 the exponent is -1.36 and the second harmonic
// starts at about 0.39 of the first.
Buffer Pluck(float frequency, float length, float brightness, float tau) {
  const float total = length + tau * 3.0f;
  Buffer b(static_cast<size_t>(Samples(total)));
  // Keeps harmonics below 0.45 of the sample rate; above half the rate they would fold back as
  // false pitches. A fundamental over the limit leaves no harmonics and a silent note.
  const int harmonics = std::min(10, static_cast<int>(kRate * 0.45f / frequency));
  const size_t attack = static_cast<size_t>(Samples(0.002f));
  const size_t held = static_cast<size_t>(Samples(length));
  for (int h = 1; h <= harmonics; ++h) {
    const float amp = std::pow(static_cast<float>(h), -(1.9f - 0.6f * brightness));
    // The second harmonic decays in about 0.62 tau, the tenth in about 0.2 tau.
    const float ht = tau / std::pow(static_cast<float>(h), 0.7f);
    const double w = 2.0 * kPi * frequency * h / kRate;
    // A sinusoid by recursion and a decay by repeated scaling: no transcendental call per sample.
    const double k = 2.0 * std::cos(w);
    // The two values before the first sample, so the recursion starts at sin(0.3 * h). The
    // differing phases keep the harmonics from all peaking together. Doubles keep the accumulated
    // rounding error small.
    double y1 = std::sin(0.3 * h - w), y2 = std::sin(0.3 * h - 2.0 * w);
    const float fall = std::exp(-1.0f / (ht * kRate));
    const float damped = std::exp(-1.0f / (0.05f * kRate));  // a damped string after release
    float env = amp;
    for (size_t i = 0; i < b.size(); ++i) {
      const double y = k * y1 - y2;
      y2 = y1;
      y1 = y;
      // The harmonics do not start at zero, so this 2 ms ramp prevents a click.
      const float a = i < attack ? static_cast<float>(i) / static_cast<float>(attack) : 1.0f;
      b[i] += a * env * static_cast<float>(y);
      env *= i < held ? fall : fall * damped;
    }
  }
  return b;
}

// Frequency modulation: one sine pushes the phase of another. The ratio of 3.5 is not a whole
// number, which puts overtones off the harmonic series and gives the metallic sound.
Buffer Bell(float frequency, float length, float tau) {
  const float total = length + tau * 3.0f;
  Buffer b(static_cast<size_t>(Samples(total)));
  for (size_t i = 0; i < b.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    // The depth falls from 2.5 to 0.3, so a bright strike settles into a nearly pure tone.
    const float index = 2.2f * std::exp(-t / 0.12f) + 0.3f;
    const float mod = index * std::sin(2.0f * kPi * frequency * 3.5f * t);
    // The extra fade equals 1 at t = length, so it begins without a jump.
    const float env = Decay(t, 0.003f, tau) * (t > length ? std::exp(-(t - length) / 0.3f) : 1.0f);
    b[i] = env * std::sin(2.0f * kPi * frequency * t + mod);
  }
  return b;
}

// Two saws 0.4% apart beat slowly against each other, about 1.8 times a second at 440 Hz. The
// second starts at another phase so that they are not aligned at the onset.
Buffer Brass(float frequency, float length, float vibrato) {
  const float release = 0.12f;
  Buffer b(static_cast<size_t>(Samples(length + release)));
  Osc a(Wave::Saw), c(Wave::Saw);
  c.SetPhase(0.37);
  Svf lp;
  for (size_t i = 0; i < b.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float env = Adsr(t, length, 0.035f, 0.12f, 0.75f, release);
    const float vib = 1.0f + vibrato * std::min(1.0f, t / 0.4f) * std::sin(2.0f * kPi * 5.5f * t);
    const float f = frequency * vib;
    const float x = 0.5f * (a.Next(f) + c.Next(f * 1.004f));
    // The filter opens with the envelope, from 1.2 to 6.2 times the pitch at full level, so louder
    // moments are also brighter.
    const float cutoff = frequency * (1.2f + 5.0f * env);
    b[i] = env * lp.Low(x, cutoff, 0.9f);
  }
  return b;
}

Buffer Lead(float frequency, float length, float pulseWidth) {
  const float release = 0.08f;
  Buffer b(static_cast<size_t>(Samples(length + release)));
  Osc o(pulseWidth == 0.5f ? Wave::Square : Wave::Pulse, 1, pulseWidth);
  Svf lp;
  for (size_t i = 0; i < b.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float env = Adsr(t, length, 0.01f, 0.08f, 0.7f, release);
    // No vibrato before 0.18 seconds, full depth of 0.8% from 0.38, so short notes stay steady.
    const float vibDepth = 0.008f * std::clamp((t - 0.18f) / 0.2f, 0.0f, 1.0f);
    const float f = frequency * (1.0f + vibDepth * std::sin(2.0f * kPi * 5.8f * t));
    b[i] = env * lp.Low(o.Next(f), 3800.0f, 0.7f);
  }
  return b;
}

Buffer Flute(float frequency, float length, uint64_t seed) {
  const float release = 0.1f;
  Buffer b(static_cast<size_t>(Samples(length + release)));
  Osc noise(Wave::Noise, seed);
  Svf bp;
  double phase = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float env = Adsr(t, length, 0.05f, 0.1f, 0.85f, release);
    const float vibDepth = 0.006f * std::clamp((t - 0.15f) / 0.25f, 0.0f, 1.0f);
    const float f = frequency * (1.0f + vibDepth * std::sin(2.0f * kPi * 5.0f * t));
    // Phase is accumulated because the pitch varies; multiplying the current pitch by t would make
    // the phase jump more and more as t grows. Wrapping by a whole cycle is inaudible, since the
    // overtones at 2p and 3p also complete whole cycles.
    phase += f / kRate;
    if (phase >= 1.0) phase -= 1.0;
    const float p = static_cast<float>(2.0 * kPi * phase);
    // Noise narrowed around the octave above the note, so the breath follows the pitch.
    const float breath = bp.Band(noise.Next(0), frequency * 2.0f, 2.0f);
    b[i] = env * (std::sin(p) + 0.18f * std::sin(2.0f * p) + 0.06f * std::sin(3.0f * p) + 0.12f * breath);
  }
  return b;
}

Buffer Bass(float frequency, float length) {
  const float release = 0.06f;
  Buffer b(static_cast<size_t>(Samples(length + release)));
  Osc tri(Wave::Triangle), sq(Wave::Square);
  Svf lp;
  for (size_t i = 0; i < b.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float env = Adsr(t, length, 0.005f, 0.15f, 0.6f, release);
    // Falls from 8 to 2 times the pitch, for C2 from about 523 to 131 Hz, which gives the note a
    // short pluck at its start.
    const float cutoff = frequency * (2.0f + 6.0f * std::exp(-t / 0.07f));
    const float x = 0.8f * tri.Next(frequency) + 0.35f * lp.Low(sq.Next(frequency), cutoff, 0.8f);
    // Saturation comes before the envelope, so the drive stays the same while the note fades.
    b[i] = env * Saturate(1.3f * x);
  }
  return b;
}

Buffer Pad(float frequency, float length) {
  // The attack takes at most half the note: a 0.5 second note rises in 0.25 seconds, so short pads
  // still get past their attack.
  const float attack = std::min(0.4f, length * 0.5f), release = 0.5f;
  Buffer b(static_cast<size_t>(Samples(length + release)));
  Osc a(Wave::Saw), c(Wave::Saw), d(Wave::Saw);
  c.SetPhase(0.31);
  d.SetPhase(0.67);
  Svf lp;
  for (size_t i = 0; i < b.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float env = Adsr(t, length, attack, 0.3f, 0.8f, release);
    // Three slightly detuned saws from different phases make a wide, moving sound; dividing by
    // three keeps the sum at the level of one.
    const float x = (a.Next(frequency * 0.996f) + c.Next(frequency) + d.Next(frequency * 1.005f)) / 3.0f;
    // Notes below 350 Hz get a cutoff of four times their pitch, higher ones the fixed 1400 Hz.
    b[i] = env * lp.Low(x, std::min(1400.0f, frequency * 4.0f), 0.6f);
  }
  return b;
}

Buffer Kick(float gain) {
  Buffer b(static_cast<size_t>(Samples(0.32f)));
  double phase = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    // The pitch drops quickly from 150 towards 45 Hz, which gives the punch.
    const float f = Glide(t, 150.0f, 45.0f, 0.035f);
    phase += f / kRate;
    // Fades in a straight line from 0.4 to zero over 3 ms, on top of the body and outside its
    // envelope.
    const float click = t < 0.003f ? 0.4f * (1.0f - t / 0.003f) : 0.0f;
    b[i] = gain * (Decay(t, 0.001f, 0.11f) * std::sin(static_cast<float>(2.0 * kPi * phase)) + click);
  }
  return b;
}

Buffer Snare(uint64_t seed) {
  Buffer b(static_cast<size_t>(Samples(0.25f)));
  Osc noise(Wave::Noise, seed);
  Svf hp, lp;
  for (size_t i = 0; i < b.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    // High-pass and low-pass together leave the noise between roughly 900 and 7000 Hz.
    const float n = lp.Low(hp.High(noise.Next(0), 900.0f), 7000.0f);
    const float tone = std::sin(2.0f * kPi * Glide(t, 240.0f, 180.0f, 0.02f) * t);
    b[i] = 0.8f * n * Decay(t, 0.001f, 0.06f) + 0.5f * tone * Decay(t, 0.001f, 0.04f);
  }
  return b;
}

// Open and closed differ only in length and decay; the buffer grows with the decay so that the
// longer ring is not cut off.
Buffer HiHat(uint64_t seed, bool open) {
  Buffer b(static_cast<size_t>(Samples(open ? 0.3f : 0.08f)));
  Osc noise(Wave::Noise, seed);
  Svf hp;
  for (size_t i = 0; i < b.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    b[i] = hp.High(noise.Next(0), 6500.0f, 0.9f) * Decay(t, 0.001f, open ? 0.09f : 0.018f);
  }
  return b;
}

Buffer Shaker(uint64_t seed) {
  Buffer b(static_cast<size_t>(Samples(0.09f)));
  Osc noise(Wave::Noise, seed);
  Svf bp;
  for (size_t i = 0; i < b.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    // The 12 ms attack, against 1 ms for the hi-hat, makes a soft swish instead of a tick.
    b[i] = bp.Band(noise.Next(0), 5200.0f, 1.5f) * Decay(t, 0.012f, 0.025f);
  }
  return b;
}

Buffer HandDrum(float frequency, float tau) {
  Buffer b(static_cast<size_t>(Samples(tau * 5.0f)));
  double phase = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    phase += Glide(t, frequency * 1.4f, frequency, 0.02f) / kRate;
    const float p = static_cast<float>(2.0 * kPi * phase);
    // The overtone at 2.3 times the pitch is gone soon after the stroke. Since 2.3 is not a whole
    // number, phase must not be wrapped here as it is in Flute, or the overtone would jump.
    b[i] = Decay(t, 0.001f, tau) * (std::sin(p) + 0.3f * std::sin(2.3f * p) * std::exp(-t / 0.03f));
  }
  return b;
}

// A falling sine for the body plus a short burst of noise whose filter closes to 40% of
// noiseCutoff. The length is independent of bodyTau, so it must be long enough for the body to
// fade before the buffer ends.
Buffer Thump(uint64_t seed, float f0, float f1, float length, float noiseCutoff, float noiseAmount, float bodyTau) {
  Buffer b(static_cast<size_t>(Samples(length)));
  Osc noise(Wave::Noise, seed);
  Svf lp;
  double phase = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    phase += Glide(t, f0, f1, 0.03f) / kRate;
    const float body = std::sin(static_cast<float>(2.0 * kPi * phase)) * Decay(t, 0.002f, bodyTau);
    const float crack = lp.Low(noise.Next(0), noiseCutoff * (0.4f + 0.6f * std::exp(-t / 0.03f)), 0.8f) *
                        Decay(t, 0.0005f, 0.025f) * noiseAmount;
    b[i] = Saturate(1.6f * (body + crack));
  }
  return b;
}
