// Instrument voices shared by the effects and the music: each renders one note into a fresh buffer.
// `length` is how long the note is held; the buffer also holds its release tail.
#pragma once

#include <cstdint>

#include "Dsp.h"

// A plucked string from decaying harmonics (always in tune, unlike a short delay line at this rate).
Buffer Pluck(float frequency, float length, float brightness = 1.0f, float tau = 0.6f);
// A soft FM bell.
Buffer Bell(float frequency, float length, float tau = 0.7f);
// A brass-like note: two detuned saws under a filter that opens with the attack.
Buffer Brass(float frequency, float length, float vibrato = 0.0f);
// A square/pulse lead with delayed vibrato.
Buffer Lead(float frequency, float length, float pulseWidth = 0.5f);
// A breathy flute: sine with a little second harmonic, breath noise and vibrato.
Buffer Flute(float frequency, float length, uint64_t seed);
// A round bass: triangle and filtered square.
Buffer Bass(float frequency, float length);
// A warm pad of three detuned saws, slow attack and release.
Buffer Pad(float frequency, float length);

// Drums.
Buffer Kick(float gain = 1.0f);
Buffer Snare(uint64_t seed);
Buffer HiHat(uint64_t seed, bool open = false);
Buffer Shaker(uint64_t seed);
Buffer HandDrum(float frequency, float tau);

// A punch-like thump: a falling sine with a filtered noise crack.
Buffer Thump(uint64_t seed, float f0, float f1, float length, float noiseCutoff, float noiseAmount, float bodyTau);
