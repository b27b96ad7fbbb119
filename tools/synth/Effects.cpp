// The effects: hits, swings, pick-ups, coins, chest, key, trap, landing, tower growth, deaths, win and lose
// jingles, the boss smash and the interface clicks. Short, bright and distinct, so they read over the music.
#include <algorithm>
#include <cmath>

#include "Sounds.h"
#include "Voices.h"

namespace {

// Converts a note name to hertz through its MIDI number: "A4" gives 12 * 5 + 9 = 69, which is 440
// Hz, and "Bb3" gives 12 * 4 + 11 - 1 = 58. Nothing is checked, so the name must start with a
// capital A to G and end in a single octave digit.
float Note(const char* name) {
  // "C5", "F#4", "Bb3": note letter, optional accidental, octave.
  static const int offsets[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  int semis = offsets[name[0] - 'A'];
  int i = 1;
  if (name[i] == '#') ++semis, ++i;
  if (name[i] == 'b') --semis, ++i;
  int octave = name[i] - '0';
  return MidiToHz(static_cast<float>(12 * (octave + 1) + semis));
}

// Hands its values to Thump with the length moved ahead of cutoff and noise. They are all plain
// floats, so a call with the order mixed up still compiles.
Buffer Punch(uint64_t seed, float f0, float f1, float cutoff, float noise, float length) {
  return Thump(seed, f0, f1, length, cutoff, noise, 0.06f);
}

// Shapes noise with two band-pass filters that sweep together, the second at 1.9 times the cutoff
// of the first. Each filter needs its own Svf because the filter memory belongs to one signal.
Buffer Swing(float len = 0.32f) {
  Buffer b(static_cast<size_t>(Samples(len)));
  Osc noise(Wave::Noise, 11);
  Svf bp, bp2;
  for (size_t i = 0; i < b.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float x = t / len;
    const float shape = std::pow(std::sin(kPi * x), 1.6f);
    // The cutoff peaks at 3250 Hz when x is about 0.42, a little before the loudness peaks at 0.5,
    // and is back at 450 Hz by x = 0.83. Without the min the squared sine would lift it again at
    // the end.
    const float cutoff = 450.0f + 2800.0f * std::pow(std::sin(kPi * std::min(1.0f, x * 1.2f)), 2.0f);
    const float n = noise.Next(0);
    b[i] = shape * (bp.Band(n, cutoff, 2.5f) + 0.5f * bp2.Band(n, cutoff * 1.9f, 4.0f));
  }
  return b;
}

// Sums count decaying sine partials and then adds a burst of noise for the strike. Both arrays
// must hold at least count entries; ratios are multiples of base and taus are decay times in
// seconds.
Buffer Metal(float base, const float* ratios, const float* taus, int count, float length, uint64_t seed) {
  Buffer b(static_cast<size_t>(Samples(length)));
  for (int p = 0; p < count; ++p)
    for (size_t i = 0; i < b.size(); ++i) {
      const float t = static_cast<float>(i) / kRate;
      // The frequency of a partial is constant, so its phase can be computed straight from t.
      // Higher partials are quieter: the weights run 1, 0.71, 0.56, 0.45.
      b[i] += Decay(t, 0.0008f, taus[p]) * std::sin(2.0f * kPi * base * ratios[p] * t) / (1.0f + 0.4f * p);
    }
  Osc noise(Wave::Noise, seed);
  Svf bp;
  for (size_t i = 0; i < b.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    b[i] += 0.9f * bp.Band(noise.Next(0), 4200.0f, 1.2f) * Decay(t, 0.0005f, 0.012f);
  }
  return b;
}

// A blade striking: a ringing clang over a short punch; `swing` puts a whoosh before it.
Buffer SwordHit(float base, uint64_t seed, bool swing) {
  const float ratios[] = {1.0f, 2.76f, 5.40f, 8.93f};
  const float taus[] = {0.30f, 0.18f, 0.10f, 0.06f};
  Buffer b;
  // The whoosh lasts 0.2 s and the strike comes at 0.16, so the blade lands while the air is still
  // moving. MixAt grows the buffer to fit the 0.7 s ring behind it.
  const float at = swing ? 0.16f : 0.0f;
  if (swing) MixAt(b, Swing(0.2f), 0.0f, 0.7f);
  MixAt(b, Metal(base, ratios, taus, 4, 0.7f, seed), at, 1.0f);
  MixAt(b, Punch(seed + 1, 220.0f, 80.0f, 3000.0f, 0.6f, 0.15f), at, 0.6f);
  return b;
}

// The two partials die with time constants of 0.09 and 0.05 s, against 0.30 s for the lowest one
// in SwordHit, so the metal gives a short clank under the thump and not a ring.
Buffer HammerHit(float base, float f0, uint64_t seed) {
  Buffer b = Thump(seed, f0, 38.0f, 0.45f, 1400.0f, 1.0f, 0.12f);
  const float ratios[] = {1.0f, 2.3f};
  const float taus[] = {0.09f, 0.05f};
  MixAt(b, Metal(base, ratios, taus, 2, 0.3f, seed + 1), 0.0f, 0.35f);
  return b;
}

// An axe biting into wood: a dull chop, a splintering crack and a little steel.
Buffer AxeHit(float f0, float crack, uint64_t seed) {
  // Three layers with seeds seed, seed + 1 and seed + 2, so that their noise differs. Callers
  // should space their seeds by more than that if two axes are not to share noise.
  Buffer b = Thump(seed, f0, 55.0f, 0.35f, 900.0f, 0.8f, 0.07f);
  Osc noise(Wave::Noise, seed + 1);
  Svf bp;
  Buffer splinter(static_cast<size_t>(Samples(0.18f)));
  for (size_t i = 0; i < splinter.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    // With a time constant of 0.04 s the crack has fallen to about 1% of its peak when its 0.18 s
    // buffer ends, so the cut is not heard.
    splinter[i] = bp.Band(noise.Next(0), crack, 3.0f) * Decay(t, 0.001f, 0.04f);
  }
  MixAt(b, splinter, 0.005f, 0.9f);
  const float ratios[] = {1.0f, 2.9f};
  const float taus[] = {0.06f, 0.03f};
  MixAt(b, Metal(430.0f, ratios, taus, 2, 0.2f, seed + 2), 0.0f, 0.25f);
  return b;
}

// A spiked mace: a heavy thump with a short, rough metallic ring.
Buffer MaceHit(float base, uint64_t seed) {
  Buffer b = Thump(seed, 140.0f, 45.0f, 0.4f, 1800.0f, 1.0f, 0.09f);
  // The upper ratios are not whole numbers, so the partials do not blend into one clear pitch;
  // that is what makes the ring rough.
  const float ratios[] = {1.0f, 1.71f, 2.93f};
  const float taus[] = {0.12f, 0.08f, 0.05f};
  MixAt(b, Metal(base, ratios, taus, 3, 0.4f, seed + 1), 0.0f, 0.5f);
  return b;
}

// A spear thrust: a quick rising whoosh, then a sharp stab.
Buffer SpearHit() {
  const float len = 0.16f;
  Buffer b(static_cast<size_t>(Samples(len)));
  Osc noise(Wave::Noise, 16);
  Svf bp;
  for (size_t i = 0; i < b.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float x = t / len;
    // The square makes the whoosh swell from silence to its loudest at the very end, while the
    // filter opens from 600 to 3600 Hz.
    b[i] = x * x * bp.Band(noise.Next(0), 600.0f + 3000.0f * x, 2.5f);
  }
  // The stab starts at len, the first sample after the whoosh, so the swell runs into the impact
  // without a gap. MixAt extends the buffer for it.
  MixAt(b, Punch(17, 320.0f, 120.0f, 4500.0f, 1.0f, 0.16f), len, 0.9f);
  const float ratios[] = {1.0f, 2.4f};
  const float taus[] = {0.05f, 0.03f};
  MixAt(b, Metal(1250.0f, ratios, taus, 2, 0.15f, 18), len, 0.3f);
  return b;
}

// A staff's spell: a shimmering rising sweep over a crackle of fire, ending in a soft burst.
Buffer StaffFire(float f0, float f1, uint64_t seed) {
  const float len = 0.55f;
  Buffer b(static_cast<size_t>(Samples(len)));
  Osc noise(Wave::Noise, seed);
  Svf bp;
  Rng rng(seed + 1);
  double phase = 0;
  float crackle = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float x = t / len;
    // An exponential sweep covers equal musical intervals in equal times: from 300 to 1200 Hz it
    // passes 600 Hz, one octave up, exactly halfway.
    const float f = f0 * std::pow(f1 / f0, x);
    // Because the frequency moves, the phase is summed sample by sample; multiplying the current
    // frequency by t would bend the pitch away from f.
    phase += f / kRate;
    const float p = static_cast<float>(2.0 * kPi * phase);
    const float shimmer = std::sin(p + 1.5f * std::sin(2.0f * p)) * (0.6f + 0.4f * std::sin(2.0f * kPi * 14.0f * t));
    // One chance in 250 per sample makes about 97 sparks in 0.55 s. Each resets the crackle to 1,
    // which then fades with a time constant of about 200 samples, or 4.5 ms.
    if (rng.Uniform() < 0.004f) crackle = 1.0f;
    crackle *= 0.995f;
    const float fire = bp.Band(noise.Next(0), 1800.0f + 1500.0f * x, 0.8f) * (0.3f + crackle);
    b[i] = std::sin(kPi * std::min(1.0f, x * 1.1f)) * (0.55f * shimmer + 0.6f * fire);
  }
  // The sweep's envelope reaches zero at about 0.5 s, so a burst at 0.47 s takes over just as the
  // sweep runs out.
  MixAt(b, Thump(seed + 2, 200.0f, 70.0f, 0.25f, 2500.0f, 0.9f, 0.05f), len * 0.85f, 0.6f);
  return b;
}

// A short chip note: square through a gentle filter, decaying.
Buffer Chip(float frequency, float length, float tau, float width = 0.5f) {
  Buffer b(static_cast<size_t>(Samples(length)));
  // Any width other than exactly 0.5 selects the pulse wave; the square ignores the width it is
  // given.
  Osc o(width == 0.5f ? Wave::Square : Wave::Pulse, 1, width);
  Svf lp;
  for (size_t i = 0; i < b.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    b[i] = Decay(t, 0.002f, tau) * lp.Low(o.Next(frequency), 5000.0f, 0.7f);
  }
  // Callers pass a tau of 1 for notes that should hold their level: after 0.07 s such a note is
  // still at 93%, and it is this 10 ms fade that ends it without a click.
  FadeEdges(b, 0.001f, 0.01f);
  return b;
}

// Two chip notes a fourth apart. The second starts at 0.07 s while the first, 0.075 s long, is in
// its closing fade, so they join without a hole; a quiet bell an octave higher adds the glint.
Buffer Coin() {
  Buffer b;
  MixAt(b, Chip(Note("B5"), 0.075f, 1.0f), 0.0f, 0.8f);
  MixAt(b, Chip(Note("E6"), 0.42f, 0.14f), 0.07f, 0.8f);
  MixAt(b, Bell(Note("E7"), 0.05f, 0.12f), 0.07f, 0.15f);
  return b;
}

// Built like Coin, but it leaps a fifth and uses the thinner 0.25 pulse, so the two sounds stay
// distinct although both end on E6.
Buffer Pickup() {
  Buffer b;
  MixAt(b, Chip(Note("A5"), 0.07f, 1.0f, 0.25f), 0.0f, 0.7f);
  MixAt(b, Chip(Note("E6"), 0.25f, 0.09f, 0.25f), 0.06f, 0.7f);
  MixAt(b, Pluck(Note("A6"), 0.05f, 1.0f, 0.15f), 0.06f, 0.4f);
  return b;
}

Buffer Arpeggio(const std::vector<const char*>& notes, float step, float lastLength, float width) {
  Buffer b;
  for (size_t i = 0; i < notes.size(); ++i) {
    const bool last = i + 1 == notes.size();
    MixAt(b, Chip(Note(notes[i]), last ? lastLength : step * 1.3f, last ? lastLength * 0.4f : 1.0f, width),
          step * static_cast<float>(i), 0.7f);
  }
  return b;
}

Buffer ChestOpen() {
  // A wooden creak, then a sparkle of rising notes.
  const float creak = 0.34f;
  Buffer b(static_cast<size_t>(Samples(creak)));
  Osc saw(Wave::Saw);
  Svf bp;
  for (size_t i = 0; i < b.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    // The saw climbs from 85 to 125 Hz with about three slow wobbles of 18 Hz either way, which
    // makes the hinge sound uneven.
    const float f = 85.0f + 40.0f * t / creak + 18.0f * std::sin(2.0f * kPi * 9.0f * t);
    b[i] = std::sin(kPi * t / creak) * bp.Band(saw.Next(f), 900.0f, 3.0f);
  }
  const char* sparkle[] = {"C6", "E6", "G6", "C7", "E7", "G7"};
  // The first bell enters at 0.24 s, before the creak has ended at 0.34, and the others follow
  // every 50 ms.
  for (int i = 0; i < 6; ++i) MixAt(b, Bell(Note(sparkle[i]), 0.05f, 0.25f), 0.24f + 0.05f * i, 0.35f);
  return b;
}

// Decay times of 12 and 8 ms leave no ring, so Metal serves here as a click. The second click is
// lower, like a bolt falling home, and two bells rising a fourth confirm it.
Buffer KeyUnlock() {
  Buffer b;
  const float ratios[] = {1.0f, 2.1f};
  const float taus[] = {0.012f, 0.008f};
  MixAt(b, Metal(2600.0f, ratios, taus, 2, 0.05f, 21), 0.0f, 0.6f);
  MixAt(b, Metal(1900.0f, ratios, taus, 2, 0.05f, 22), 0.09f, 0.7f);
  MixAt(b, Bell(Note("G6"), 0.1f, 0.35f), 0.16f, 0.5f);
  MixAt(b, Bell(Note("C7"), 0.1f, 0.35f), 0.21f, 0.4f);
  return b;
}

Buffer Electric() {
  const float len = 0.62f;
  Buffer b(static_cast<size_t>(Samples(len)));
  Osc saw(Wave::Saw), sq(Wave::Square);
  Osc noise(Wave::Noise, 31);
  Rng rng(32);
  Svf hp, bp;
  float jitter = 1.0f, gate = 1.0f;
  const size_t hold = static_cast<size_t>(Samples(0.012f));
  for (size_t i = 0; i < b.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    // Every 529 samples, about 12 ms, a new pitch factor between 0.7 and 1.5 is drawn, then the
    // gate, which stays fully open three times in four. Holding both steady in between gives a
    // stutter; drawing them on every sample would give plain noise.
    if (i % hold == 0) {
      jitter = 0.7f + 0.8f * rng.Uniform();
      gate = rng.Uniform() < 0.75f ? 1.0f : 0.25f;
    }
    const float buzz = 0.6f * saw.Next(82.0f * jitter) + 0.4f * sq.Next(164.0f * jitter);
    const float crackle = bp.Band(noise.Next(0), 4800.0f, 0.8f);
    const float x = hp.High(buzz, 320.0f) + 0.9f * crackle * gate;
    // The gate is applied after Saturate. Inside it, the drive of 2.5 would squash the drops in
    // level that make the current sputter.
    b[i] = Decay(t, 0.004f, 0.22f) * gate * Saturate(2.5f * x);
  }
  return b;
}

Buffer Land() {
  Buffer b = Thump(41, 115.0f, 48.0f, 0.3f, 650.0f, 0.8f, 0.07f);
  Osc noise(Wave::Noise, 42);
  Svf hp;
  for (size_t i = 0; i < b.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    // The hiss rises over 10 ms, so it follows the impact like dust and does not blur it.
    b[i] += 0.15f * hp.High(noise.Next(0), 2200.0f) * Decay(t, 0.01f, 0.06f);
  }
  return b;
}

Buffer DropBack() {
  const float len = 0.26f;
  Buffer b(static_cast<size_t>(Samples(len)));
  double phase = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    // The pitch falls from 760 towards 280 Hz and is near 380 Hz at 0.11 s, where the soft thump
    // below marks the arrival.
    phase += Glide(t, 760.0f, 280.0f, 0.07f) / kRate;
    b[i] = Decay(t, 0.004f, 0.07f) * std::sin(static_cast<float>(2.0 * kPi * phase));
  }
  MixAt(b, Thump(43, 140.0f, 70.0f, 0.15f, 900.0f, 0.4f, 0.04f), 0.11f, 0.5f);
  return b;
}

Buffer TowerUp() {
  Buffer b = Thump(51, 160.0f, 60.0f, 0.25f, 1200.0f, 0.7f, 0.06f);
  const char* notes[] = {"G5", "C6", "E6", "G6"};
  for (int i = 0; i < 4; ++i) {
    // The last of the four bells gets about twice the length value of the others, so the rise
    // comes to rest on it.
    Buffer n = Bell(Note(notes[i]), 0.08f, i == 3 ? 0.35f : 0.18f);
    MixAt(b, n, 0.05f + 0.07f * i, 0.35f);
  }
  return b;
}

Buffer EnemyDie() {
  const float len = 0.5f;
  // The extra 0.1 s is room for the release in Adsr, which begins at len. Change the two together,
  // or the tail is cut off or padded with silence.
  Buffer b(static_cast<size_t>(Samples(len + 0.1f)));
  Osc sq(Wave::Square);
  Svf lp;
  for (size_t i = 0; i < b.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float f = Glide(t, 520.0f, 110.0f, 0.2f) * (1.0f + 0.05f * std::sin(2.0f * kPi * 9.0f * t));
    b[i] = Adsr(t, len, 0.01f, 0.1f, 0.7f, 0.1f) * lp.Low(sq.Next(f), 1800.0f, 1.2f);
  }
  MixAt(b, Thump(61, 90.0f, 45.0f, 0.2f, 700.0f, 0.6f, 0.05f), 0.42f, 0.6f);
  return b;
}

// A voiced syllable: a saw through two formant filters.
Buffer Syllable(float f0, float f1, float length, float formant1, float formant2, uint64_t seed) {
  // The added 0.05 s matches the release time passed to Adsr below, so the voice can fade out
  // completely.
  Buffer b(static_cast<size_t>(Samples(length + 0.05f)));
  Osc saw(Wave::Saw);
  Osc noise(Wave::Noise, seed);
  Svf a, c;
  for (size_t i = 0; i < b.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    // The pitch slides to f1 over the length of the note and the min holds it there during the
    // release. The formants stay fixed meanwhile, which keeps the vowel the same as the voice
    // moves.
    const float f = f0 + (f1 - f0) * std::min(1.0f, t / length);
    const float x = saw.Next(f) + 0.15f * noise.Next(0);
    b[i] = Adsr(t, length, 0.012f, 0.05f, 0.7f, 0.05f) * (a.Band(x, formant1, 4.0f) + 0.6f * c.Band(x, formant2, 5.0f));
  }
  return b;
}

Buffer EnemyLaugh() {
  Buffer b;
  for (int i = 0; i < 4; ++i) {
    const float f = 250.0f - 18.0f * i;
    // A syllable takes 0.1 s plus a release of 0.05, exactly the spacing, so the laughs follow
    // each other without overlapping. They start at 250, 232, 214 and 196 Hz, and each sinks by
    // 7%.
    MixAt(b, Syllable(f, f * 0.93f, 0.1f, 750.0f, 1150.0f, 70 + static_cast<uint64_t>(i)), 0.15f * i, 1.0f);
  }
  return b;
}

// Variants 0 and 1 are short cries at different pitches and vowels; the third is a whistle falling
// from 1300 to 350 Hz. All end with the body hitting the ground.
Buffer HeroDie(int variant) {
  Buffer b;
  switch (variant) {
    case 0:
      MixAt(b, Syllable(190.0f, 120.0f, 0.32f, 520.0f, 980.0f, 81), 0.0f, 1.0f);
      break;
    case 1:
      MixAt(b, Syllable(240.0f, 150.0f, 0.36f, 820.0f, 1250.0f, 82), 0.0f, 1.0f);
      break;
    default: {
      Buffer w(static_cast<size_t>(Samples(0.5f)));
      double phase = 0;
      for (size_t i = 0; i < w.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        phase += (1300.0f - 1900.0f * t) / kRate;
        w[i] = std::sin(kPi * t / 0.5f) * std::sin(static_cast<float>(2.0 * kPi * phase));
      }
      MixAt(b, w, 0.0f, 0.6f);
      break;
    }
  }
  // The thump waits for the voice: the first cry is over at 0.37 s and the whistle at 0.5 s, while
  // the longer second cry still fades for 30 ms under it.
  const float fall = variant == 2 ? 0.5f : 0.38f;
  MixAt(b, Thump(83 + static_cast<uint64_t>(variant), 100.0f, 42.0f, 0.35f, 800.0f, 0.9f, 0.09f), fall, 0.9f);
  return b;
}

Buffer Chord(const std::vector<const char*>& notes, float length, float vibrato) {
  Buffer b;
  // Dividing the gain by the number of notes keeps the chord from growing louder as notes are
  // added. With an empty list the loop does not run, so nothing is divided by zero.
  for (const char* n : notes) MixAt(b, Brass(Note(n), length, vibrato), 0.0f, 1.0f / static_cast<float>(notes.size()));
  return b;
}

Buffer Win(int variant) {
  Buffer b;
  if (variant == 0) {
    MixAt(b, Chord({"G4", "C5", "E5"}, 0.12f, 0.0f), 0.0f, 0.8f);
    MixAt(b, Chord({"C5", "E5", "G5"}, 0.45f, 0.01f), 0.15f, 1.0f);
  } else {
    MixAt(b, Arpeggio({"C5", "E5", "G5", "C6"}, 0.075f, 0.4f, 0.25f), 0.0f, 0.8f);
    // The last note of the arpeggio starts at 3 * 0.075 = 0.225 s, so this bell lands with it.
    MixAt(b, Bell(Note("C7"), 0.1f, 0.3f), 0.23f, 0.25f);
  }
  return b;
}

Buffer WinFanfare() {
  Buffer b;
  struct Step {
    const char* note;
    float at, length;
  };
  const Step melody[] = {{"G4", 0.0f, 0.13f},  {"C5", 0.15f, 0.13f}, {"E5", 0.30f, 0.13f},
                         {"G5", 0.45f, 0.40f}, {"E5", 0.90f, 0.13f}, {"G5", 1.05f, 1.1f}};
  // Only the closing G5, at 1.1 s, is longer than half a second and gets vibrato. The chord and
  // the second drum below share its start at 1.05 s; move them together.
  for (const Step& s : melody) MixAt(b, Brass(Note(s.note), s.length, s.length > 0.5f ? 0.012f : 0.0f), s.at, 0.7f);
  MixAt(b, Chord({"C4", "E4", "G4", "C5"}, 1.1f, 0.0f), 1.05f, 0.6f);
  MixAt(b, HandDrum(85.0f, 0.25f), 0.0f, 0.7f);
  MixAt(b, HandDrum(85.0f, 0.35f), 1.05f, 0.9f);
  for (int i = 0; i < 5; ++i) MixAt(b, Bell(Note(i % 2 ? "G7" : "E7"), 0.05f, 0.2f), 1.1f + 0.09f * i, 0.12f);
  return b;
}

Buffer Lose() {
  // A sad trombone: three falling steps and a long wobbling last note.
  Buffer b;
  const char* notes[] = {"G4", "F#4", "F4"};
  // Halving the frequency plays each written note an octave lower. The steps start every 0.38 s,
  // which puts the last note at 3 * 0.38 = 1.14 s.
  for (int i = 0; i < 3; ++i) MixAt(b, Brass(Note(notes[i]) * 0.5f, 0.3f, 0.0f), 0.38f * i, 0.8f);
  MixAt(b, Brass(Note("E4") * 0.5f, 0.95f, 0.03f), 1.14f, 0.9f);
  return b;
}

Buffer BossSmash() {
  const float len = 1.6f;
  Buffer b(static_cast<size_t>(Samples(len)));
  Osc noise(Wave::Noise, 91);
  Svf lp;
  double phase = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    phase += Glide(t, 75.0f, 27.0f, 0.15f) / kRate;
    const float boom = std::sin(static_cast<float>(2.0 * kPi * phase)) * Decay(t, 0.003f, 0.45f);
    // The low-pass closes from 6500 towards 250 Hz, so the crash starts bright and sinks into the
    // rumble of the boom.
    const float crash = lp.Low(noise.Next(0), Glide(t, 6500.0f, 250.0f, 0.18f), 0.7f) * Decay(t, 0.001f, 0.3f);
    b[i] = Saturate(1.8f * (boom + 0.8f * crash));
  }
  Rng rng(92);
  for (int i = 0; i < 14; ++i) {
    // Drawn in a statement of its own because C++ leaves the order of evaluating arguments open:
    // with both draws inside the call, compilers could swap them and the output would differ
    // between builds.
    const float at = 0.15f + 1.0f * rng.Uniform();
    MixAt(b,
          Thump(100 + static_cast<uint64_t>(i), 900.0f + 900.0f * rng.Uniform(), 300.0f, 0.06f, 3000.0f, 1.0f, 0.01f),
          at, 0.18f * (1.2f - at));
  }
  // MixAt may have grown the buffer for late debris; this pins the length to 1.6 s again.
  b.resize(static_cast<size_t>(Samples(len)));
  return b;
}

Buffer PrincessRescue() {
  Buffer b;
  const char* notes[] = {"C5", "D5", "E5", "G5", "A5", "C6", "D6", "E6", "G6", "A6", "C7"};
  // The run uses the five notes C, D, E, G and A, which have no semitone between them, so plucks
  // 55 ms apart can ring into each other without clashing. The last starts at 0.55 s, just before
  // the two bells.
  for (int i = 0; i < 11; ++i) MixAt(b, Pluck(Note(notes[i]), 0.3f, 0.8f, 0.45f), 0.055f * i, 0.4f);
  MixAt(b, Bell(Note("C6"), 0.3f, 0.6f), 0.6f, 0.3f);
  MixAt(b, Bell(Note("G6"), 0.3f, 0.6f), 0.6f, 0.2f);
  return b;
}

Buffer ButtonClick() {
  const float len = 0.06f;
  Buffer b(static_cast<size_t>(Samples(len)));
  for (size_t i = 0; i < b.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    // Time constants of 12 and 18 ms leave under 4% of either tone at the end of the 60 ms buffer,
    // and the fade in Finish removes that.
    b[i] = Decay(t, 0.0008f, 0.012f) * std::sin(2.0f * kPi * Glide(t, 1700.0f, 1100.0f, 0.01f) * t) +
           0.5f * Decay(t, 0.001f, 0.018f) * std::sin(2.0f * kPi * 620.0f * t);
  }
  return b;
}

Buffer SpinTick() {
  const float len = 0.05f;
  Buffer b(static_cast<size_t>(Samples(len)));
  Osc noise(Wave::Noise, 111);
  Svf bp;
  for (size_t i = 0; i < b.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    // Two tones an octave apart give the tick its pitch, and a noise burst with an even shorter
    // decay gives it a hard edge.
    b[i] = Decay(t, 0.0005f, 0.01f) * (std::sin(2.0f * kPi * 1900.0f * t) + 0.5f * std::sin(2.0f * kPi * 950.0f * t)) +
           0.6f * bp.Band(noise.Next(0), 2600.0f, 5.0f) * Decay(t, 0.0005f, 0.006f);
  }
  return b;
}

Buffer Reward() {
  Buffer b;
  const float at[] = {0.0f, 0.08f, 0.15f, 0.24f, 0.30f, 0.40f};
  // Frequency factors for 0, 2, 4, 0, 7 and 12 semitones up. Each scales a two-note coin figure
  // whose start is the entry of the same index in at, so both arrays need six entries.
  const float shift[] = {1.0f, 1.1225f, 1.2599f, 1.0f, 1.4983f, 2.0f};
  for (int i = 0; i < 6; ++i) {
    Buffer c;
    MixAt(c, Chip(Note("B5") * shift[i], 0.05f, 1.0f), 0.0f, 0.7f);
    MixAt(c, Chip(Note("E6") * shift[i], 0.25f, 0.08f), 0.045f, 0.7f);
    MixAt(b, c, at[i], 0.8f);
  }
  return b;
}

// A gift opening: a quick rising chord that lands on a ringing bell, with the coin glint on top.
Buffer GiftClaim() {
  Buffer b;
  const char* notes[] = {"G5", "C6", "E6", "G6"};
  for (int i = 0; i < 4; ++i) MixAt(b, Chip(Note(notes[i]), 0.09f, 0.8f, 0.25f), 0.055f * static_cast<float>(i), 0.6f);
  // The bell and the held C6 enter at 0.22 s, one more step of 0.055 after the fourth note, so the
  // run arrives on the beat. The coin glint follows at 0.3 s.
  MixAt(b, Bell(Note("C7"), 0.5f, 0.3f), 0.22f, 0.45f);
  MixAt(b, Chip(Note("C6"), 0.45f, 0.2f), 0.22f, 0.5f);
  MixAt(b, Coin(), 0.3f, 0.35f);
  return b;
}

// A tape wound through the player: a motor whirr that rises and settles, with the reels ticking over it.
Buffer TapeSpin() {
  const float len = 1.0f;
  Buffer b(static_cast<size_t>(Samples(len)));
  Osc saw(Wave::Saw), noise(Wave::Noise, 131);
  Svf lp, bp;
  float phase = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    // Rises over 80 ms, holds until 0.6 s, then dies with a time constant of 0.12 s, down to about
    // 4% at the end.
    const float env = std::min(1.0f, t / 0.08f) * std::exp(-std::max(0.0f, t - 0.6f) / 0.12f);
    // Counts motor cycles for the clicks alone; the saw keeps a phase of its own. A click fills
    // 0.6 of every 12 cycles, which at 210 Hz is about 3 ms in every 57.
    phase += Glide(t, 90.0f, 210.0f, 0.25f) / kRate;
    const float motor = lp.Low(saw.Next(Glide(t, 90.0f, 210.0f, 0.25f)), 900.0f, 0.8f);
    const float hiss = bp.Band(noise.Next(0), 3200.0f, 1.5f);
    // The reels click once per turn.
    const float click = std::fmod(phase, 12.0f) < 0.6f ? 1.0f : 0.0f;
    b[i] = env * (0.5f * motor + 0.15f * hiss + 0.25f * click * std::sin(2.0f * kPi * 2400.0f * t));
  }
  return b;
}

// A weapon won: a metal ring over a rising major chord.
Buffer WeaponUnlock() {
  Buffer b;
  // The same proportion as the two lowest partials in SwordHit, so the ring recalls a blade.
  const float ratios[] = {1.0f, 2.76f};
  const float taus[] = {0.25f, 0.12f};
  MixAt(b, Metal(1200.0f, ratios, taus, 2, 0.6f, 31), 0.0f, 0.5f);
  const char* notes[] = {"C5", "E5", "G5", "C6", "E6"};
  for (int i = 0; i < 5; ++i)
    MixAt(b, Bell(Note(notes[i]), i == 4 ? 0.7f : 0.2f, i == 4 ? 0.5f : 0.25f), 0.06f * i, 0.45f);
  return b;
}

// A purchase in the shop: two coins dropped on the counter, then a bright bell that says it is yours.
Buffer ShopBuy() {
  Buffer b;
  // The bells repeat the two pitches of the coins, E6 and B6, with the lower one louder so that it
  // settles the sound.
  MixAt(b, Chip(Note("E6"), 0.05f, 1.0f), 0.0f, 0.6f);
  MixAt(b, Chip(Note("B6"), 0.05f, 1.0f), 0.06f, 0.6f);
  MixAt(b, Bell(Note("E6"), 0.5f, 0.2f), 0.13f, 0.7f);
  MixAt(b, Bell(Note("B6"), 0.4f, 0.15f), 0.17f, 0.35f);
  return b;
}

// Takes the buffer by value and moves it into the result. Levelling comes before the fades, which
// can only lower samples, so the peak is never exceeded. The fade-in of 22 samples is short enough
// to leave the attack sharp.
NamedSound Finish(std::string name, Buffer b, float peak = 0.89f) {
  Normalize(b, peak);
  FadeEdges(b, 0.0005f, 0.01f);
  return {std::move(name), std::move(b)};
}

}  // namespace

// Every seed is written out here or in the builders, so repeated runs give the same samples. A
// builder called twice with equal arguments therefore yields equal sounds, as with hammer_hit and
// hammer_hit_1.
std::vector<NamedSound> MakeEffects() {
  std::vector<NamedSound> out;
  out.push_back(Finish("hit_1", Punch(1, 180.0f, 50.0f, 2500.0f, 0.7f, 0.22f)));
  out.push_back(Finish("hit_2", Punch(2, 240.0f, 70.0f, 3500.0f, 0.9f, 0.2f)));
  out.push_back(Finish("hit_3", Punch(3, 320.0f, 90.0f, 5500.0f, 1.1f, 0.16f)));
  out.push_back(Finish("sword_swing", Swing()));
  out.push_back(Finish("sword_hit", SwordHit(560.0f, 12, false)));
  out.push_back(Finish("hammer_hit", HammerHit(310.0f, 130.0f, 14)));
  // One or two attack sounds per catalogue weapon.
  out.push_back(Finish("sword_hit_1", SwordHit(560.0f, 12, false)));
  out.push_back(Finish("sword_hit_2", SwordHit(690.0f, 120, true)));
  out.push_back(Finish("axe_hit_1", AxeHit(170.0f, 1500.0f, 130)));
  out.push_back(Finish("axe_hit_2", AxeHit(140.0f, 1150.0f, 135)));
  out.push_back(Finish("hammer_hit_1", HammerHit(310.0f, 130.0f, 14)));
  out.push_back(Finish("hammer_hit_2", HammerHit(255.0f, 110.0f, 140)));
  out.push_back(Finish("mace_hit_1", MaceHit(380.0f, 150)));
  out.push_back(Finish("mace_hit_2", MaceHit(330.0f, 155)));
  out.push_back(Finish("spear_hit_1", SpearHit()));
  out.push_back(Finish("staff_fire_1", StaffFire(300.0f, 1200.0f, 160), 0.85f));
  out.push_back(Finish("staff_fire_2", StaffFire(500.0f, 1600.0f, 165), 0.85f));
  out.push_back(Finish("pickup", Pickup(), 0.75f));
  out.push_back(Finish("power_up", Arpeggio({"C5", "E5", "G5", "C6", "E6", "G6"}, 0.06f, 0.3f, 0.25f), 0.75f));
  // Falls through C minor where power_up climbs through C major, and uses the fuller square wave
  // in place of the thin pulse, so gain and loss are told apart by ear.
  out.push_back(Finish("power_down", Arpeggio({"G5", "Eb5", "C5", "G4"}, 0.08f, 0.3f, 0.5f), 0.75f));
  out.push_back(Finish("coin", Coin(), 0.75f));
  out.push_back(Finish("chest_open", ChestOpen()));
  out.push_back(Finish("key_unlock", KeyUnlock()));
  out.push_back(Finish("trap_electric", Electric(), 0.8f));
  out.push_back(Finish("land", Land()));
  out.push_back(Finish("drop_back", DropBack(), 0.8f));
  out.push_back(Finish("tower_up", TowerUp()));
  out.push_back(Finish("enemy_die", EnemyDie(), 0.8f));
  out.push_back(Finish("enemy_laugh", EnemyLaugh(), 0.8f));
  // The variants count from 0 and the names from 1: hero_die_1 is HeroDie(0).
  for (int i = 0; i < 3; ++i) out.push_back(Finish("hero_die_" + std::to_string(i + 1), HeroDie(i), 0.85f));
  for (int i = 0; i < 2; ++i) out.push_back(Finish("win_" + std::to_string(i + 1), Win(i), 0.8f));
  out.push_back(Finish("win_fanfare", WinFanfare(), 0.85f));
  out.push_back(Finish("lose", Lose(), 0.85f));
  out.push_back(Finish("boss_smash", BossSmash()));
  out.push_back(Finish("princess_rescue", PrincessRescue(), 0.8f));
  out.push_back(Finish("button_click", ButtonClick(), 0.6f));
  out.push_back(Finish("spin_tick", SpinTick(), 0.6f));
  out.push_back(Finish("reward", Reward(), 0.75f));
  out.push_back(Finish("gift_claim", GiftClaim(), 0.75f));
  out.push_back(Finish("tape_spin", TapeSpin(), 0.7f));
  out.push_back(Finish("weapon_unlock", WeaponUnlock(), 0.8f));
  out.push_back(Finish("shop_buy", ShopBuy(), 0.75f));
  return out;
}
