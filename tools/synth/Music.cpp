// The music: short loops built on a beat grid. Every note is placed on a circular buffer exactly one loop
// long, so release tails and echoes that run past the end come back in at the start and the loop has no
// seam.
#include <algorithm>
#include <cmath>
#include <future>
#include <string>

#include "Sounds.h"
#include "Voices.h"

namespace {

// MIDI number of a note name ("C4" = 60, "F#3", "Bb2").
int N(const char* name) {
  // Semitones above C, indexed by letter from A, because octave numbers change at C and not at A.
  // "Bb2" takes 11, loses one for the flat and gives 12 * (2 + 1) + 10 = 46; "F#3" gives 12 * 4 +
  // 6 = 54. Nothing is checked: the letter must be a capital A to G and the octave a single digit.
  static const int offsets[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  int semis = offsets[name[0] - 'A'];
  int i = 1;
  if (name[i] == '#') ++semis, ++i;
  if (name[i] == 'b') --semis, ++i;
  return 12 * (name[i] - '0' + 1) + semis;
}

float Hz(int midi) { return MidiToHz(static_cast<float>(midi)); }

// Holds one loop while it is being mixed. Parts are added in any order, but Echo repeats only what
// is already in the buffer, so whatever is added after it stays dry. Finish comes last, because it
// moves the buffer out.
class Song {
 public:
  // The length is fixed here: 132 bpm with 8 bars of 4 beats is 32 * 60 / 132, about 14.5 seconds.
  // Inside the initialisers beatsPerBar and bars are the parameters, while secondsPerBeat is the
  // member set just before.
  Song(float bpm, int beatsPerBar, int bars)
      : secondsPerBeat(60.0f / bpm),
        beatsPerBar(beatsPerBar),
        bars(bars),
        loop(static_cast<size_t>(Samples(secondsPerBeat * static_cast<float>(beatsPerBar * bars)))) {}

  float Seconds(float beats) const { return beats * secondsPerBeat; }
  float BarBeat(int bar) const { return static_cast<float>(bar * beatsPerBar); }
  int Bars() const { return bars; }
  int BeatsPerBar() const { return beatsPerBar; }
  void Add(const Buffer& note, float beat, float gain) {
    // The position is rounded from the absolute beat, not summed from step to step, so rounding
    // errors don't build up along the loop.
    MixWrapped(loop, note, static_cast<int64_t>(std::lround(Seconds(beat) * kRate)), gain);
  }
  // A drum pattern over one bar in sixteenths: 'x' a hit, '.' a rest.
  template <typename Make>
  void Pattern(int bar, const char* steps, float gain, Make make) {
    // Any character other than 'x' is a rest. The string sets the number of steps, so it needs
    // four characters per beat: 16 for a 4-beat bar, 12 for a 3-beat bar; a longer one would run
    // into the next bar. The step index goes to make, which lets each hit have its own seed or
    // pitch.
    for (int i = 0; steps[i]; ++i)
      if (steps[i] == 'x') Add(make(i), BarBeat(bar) + 0.25f * static_cast<float>(i), gain);
  }
  // A circular echo: each repeat `delayBeats` later and `feedback` softer.
  void Echo(float delayBeats, float feedback, int repeats) {
    // Every repeat reads from this copy. Reading from loop while writing to it would echo the
    // echoes already added.
    const Buffer dry = loop;
    const int64_t n = static_cast<int64_t>(loop.size());
    const int64_t d = static_cast<int64_t>(std::lround(Seconds(delayBeats) * kRate));
    float g = 1.0f;
    // The gain shrinks by feedback each time round: with 0.25 and two repeats the copies come in
    // at 0.25 and 0.0625.
    for (int k = 1; k <= repeats; ++k) {
      g *= feedback;
      // The remainder of a negative number is negative in C++, so n is added and the remainder
      // taken again. With n = 100, d = 30 and k = 1, sample 10 reads -20, which becomes 80: the
      // end of the loop echoes into its start.
      for (int64_t i = 0; i < n; ++i)
        loop[static_cast<size_t>(i)] += g * dry[static_cast<size_t>(((i - k * d) % n + n) % n)];
    }
  }
  // Shaping comes before Normalize, so the final level is set on the signal as it will be heard.
  // The explicit move is needed because loop is a member and would otherwise be copied; the song
  // must not be used afterwards.
  Buffer Finish(float peak) {
    for (float& s : loop) s = Saturate(s);
    Normalize(loop, peak);
    return std::move(loop);
  }

 private:
  // Must stay declared before loop: members are initialised in declaration order, and the size of
  // loop is computed from this one.
  float secondsPerBeat;
  int beatsPerBar;
  int bars;
  Buffer loop;
};

// A melody note: beat counts from the start of its bar, length is in beats, and note is a name
// that N can read.
struct Tone {
  float beat;
  float length;
  const char* note;
};

// BassLine reads only the root, Pads and Arpeggio only the tones, so the bass may play a note that
// the voicing leaves out.
struct Chord {
  const char* root;      // bass note
  const char* tones[4];  // voicing, low to high; null-terminated when fewer than four
};

// The bound is tested before the entry, so a full voicing of four needs no terminator. Arpeggio
// takes a remainder by this count, so a chord needs at least one tone.
int ToneCount(const Chord& c) {
  int n = 0;
  while (n < 4 && c.tones[n]) ++n;
  return n;
}

// The index in the outer vector is the bar number, and the melody is not repeated to fill a longer
// song. Notes sound for 92% of their written length, which separates repeated pitches. The
// transposition is in semitones, so 12 is an octave up.
void Melody(Song& song, const std::vector<std::vector<Tone>>& bars, float gain, int transpose,
            Buffer (*voice)(float, float)) {
  for (size_t b = 0; b < bars.size(); ++b)
    for (const Tone& t : bars[b])
      song.Add(voice(Hz(N(t.note) + transpose), song.Seconds(t.length) * 0.92f),
               song.BarBeat(static_cast<int>(b)) + t.beat, gain);
}

// These wrappers fix the extra arguments of a voice, so that it fits the two-argument pointer
// Melody takes.
Buffer LeadVoice(float f, float len) { return Lead(f, len, 0.3f); }
// Exactly 0.5 matters here: Lead compares against it to choose the square wave over the pulse.
Buffer SquareVoice(float f, float len) { return Lead(f, len, 0.5f); }
Buffer BellVoice(float f, float len) { return Bell(f, len, 0.5f); }
// The noise seed comes from the pitch, so no counter has to be passed through Melody; notes of the
// same pitch share a seed.
Buffer FluteVoice(float f, float len) { return Flute(f, len, static_cast<uint64_t>(f)); }

// One chord per bar, starting over when the list is shorter than the song. Notes are held for 95%
// of the bar and their release runs on into the next, so neighbouring chords overlap instead of
// leaving a gap. The gain applies to each tone, so fuller voicings are louder.
void Pads(Song& song, const std::vector<Chord>& chords, float gain) {
  for (int b = 0; b < song.Bars(); ++b) {
    const Chord& c = chords[static_cast<size_t>(b) % chords.size()];
    for (int i = 0; i < ToneCount(c); ++i)
      song.Add(Pad(Hz(N(c.tones[i])), song.Seconds(static_cast<float>(song.BeatsPerBar())) * 0.95f), song.BarBeat(b),
               gain);
  }
}

// Arpeggiated chord tones, `step` beats apart; `order` indexes the voicing (values >= 10 are an octave up).
void Arpeggio(Song& song, const std::vector<Chord>& chords, float step, const std::vector<int>& order, int octave,
              float gain, float tau) {
  // Rounded because the division is in floating point: 4 beats in steps of 0.25 give 16 notes, 3
  // beats in steps of 0.5 give 6.
  const int perBar = static_cast<int>(std::lround(static_cast<float>(song.BeatsPerBar()) / step));
  for (int b = 0; b < song.Bars(); ++b) {
    const Chord& c = chords[static_cast<size_t>(b) % chords.size()];
    const int count = ToneCount(c);
    for (int i = 0; i < perBar; ++i) {
      // The order starts afresh in every bar, even when it does not divide evenly: six entries
      // over 16 steps play twice in full and then the first four again.
      const int o = order[static_cast<size_t>(i) % order.size()];
      // The last digit picks the tone and the tens add octaves. With C4 lowest and octave 1, an
      // entry of 10 gives 60 + 12 * 2 = 84, two octaves up. The remainder by count folds an index
      // past the voicing back to its low tones.
      const int midi = N(c.tones[(o % 10) % count]) + 12 * (octave + o / 10);
      // Accents count steps, not beats: every beat with sixteenths, every second beat with steps
      // of 0.5.
      const float accent = i % 4 == 0 ? 1.0f : 0.75f;
      song.Add(Pluck(Hz(midi), song.Seconds(step) * 0.9f, 0.9f, tau), song.BarBeat(b) + step * static_cast<float>(i),
               gain * accent);
    }
  }
}

// The bass: root notes on a sixteenth pattern; '+' plays the octave above.
void BassLine(Song& song, const std::vector<Chord>& chords, const char* steps, float gain) {
  for (int b = 0; b < song.Bars(); ++b) {
    // The rhythm is the same in each bar; only the root moves with the chord.
    const int root = N(chords[static_cast<size_t>(b) % chords.size()].root);
    for (int i = 0; steps[i]; ++i) {
      if (steps[i] == '.') continue;
      int len = 1;
      while (steps[i + len] == '-') ++len;
      const int midi = root + (steps[i] == '+' ? 12 : 0);
      song.Add(Bass(Hz(midi), song.Seconds(0.25f * static_cast<float>(len)) * 0.85f),
               song.BarBeat(b) + 0.25f * static_cast<float>(i), gain);
    }
  }
}

// Pitched parts are mixed first, then echoed, and the drums follow dry so that their hits stay
// sharp. The other loops keep the same order.
Buffer BattleLoop() {
  Song song(132.0f, 4, 8);
  const std::vector<Chord> chords = {{"C2", {"C4", "E4", "G4", nullptr}}, {"G2", {"B3", "D4", "G4", nullptr}},
                                     {"A2", {"C4", "E4", "A4", nullptr}}, {"F2", {"C4", "F4", "A4", nullptr}},
                                     {"C2", {"C4", "E4", "G4", nullptr}}, {"G2", {"B3", "D4", "G4", nullptr}},
                                     {"F2", {"C4", "F4", "A4", nullptr}}, {"G2", {"B3", "D4", "G4", nullptr}}};
  Pads(song, chords, 0.10f);
  Arpeggio(song, chords, 0.25f, {0, 1, 2, 10, 2, 1}, 1, 0.10f, 0.18f);
  BassLine(song, chords, "x-x-+-x-x-+-x-+-", 0.42f);
  Melody(song,
         {{{0, 0.5f, "C5"}, {0.5f, 0.5f, "E5"}, {1, 1, "G5"}, {2, 0.5f, "E5"}, {2.5f, 0.5f, "G5"}, {3, 1, "C6"}},
          {{0, 1.5f, "B5"}, {1.5f, 0.5f, "A5"}, {2, 1, "G5"}, {3, 1, "D5"}},
          {{0, 0.5f, "C6"}, {0.5f, 0.5f, "B5"}, {1, 1, "A5"}, {2, 0.5f, "E5"}, {2.5f, 0.5f, "A5"}, {3, 1, "C6"}},
          {{0, 1.5f, "A5"}, {1.5f, 0.5f, "G5"}, {2, 1, "F5"}, {3, 1, "C5"}},
          {{0, 0.5f, "C5"}, {0.5f, 0.5f, "E5"}, {1, 1, "G5"}, {2, 0.5f, "E5"}, {2.5f, 0.5f, "G5"}, {3, 1, "C6"}},
          {{0, 1.5f, "D6"}, {1.5f, 0.5f, "C6"}, {2, 1, "B5"}, {3, 1, "G5"}},
          {{0, 0.5f, "A5"}, {0.5f, 0.5f, "C6"}, {1, 0.5f, "A5"}, {1.5f, 0.5f, "F5"}, {2, 1, "G5"}, {3, 1, "A5"}},
          {{0, 1, "B5"}, {1, 1, "D6"}, {2, 2, "G5"}}},
         0.20f, 0, LeadVoice);
  // Three quarters of a beat, about 0.34 seconds at this tempo, so the repeats of notes on the
  // beat fall between the beats.
  song.Echo(0.75f, 0.25f, 2);
  for (int b = 0; b < 8; ++b) {
    song.Pattern(b, "x...x...x...x...", 0.55f, [](int) { return Kick(); });
    // The last bar adds hits on steps 14 and 15 to lead back into the first. Seeds are built from
    // bar and step, so no two snares share one: bar 3, step 4 gives 100 + 48 + 4 = 152.
    song.Pattern(b, b == 7 ? "....x.......x.xx" : "....x.......x...", 0.30f,
                 [b](int i) { return Snare(static_cast<uint64_t>(100 + b * 16 + i)); });
    // Each noise part has its own seed range: 8 bars of 16 steps use 128 values, so bases 200
    // apart do not meet.
    song.Pattern(b, "x.x.x.x.x.x.x.x.", 0.07f, [b](int i) { return HiHat(static_cast<uint64_t>(300 + b * 16 + i)); });
    song.Pattern(b, "..x...x...x...x.", 0.06f,
                 [b](int i) { return HiHat(static_cast<uint64_t>(500 + b * 16 + i), true); });
  }
  return song.Finish(0.7f);
}

// Eight bars of four beats at 120 bpm, 16 seconds. The melody is kept in a variable because two
// voices play it.
Buffer BattleLoop2() {
  Song song(120.0f, 4, 8);
  const std::vector<Chord> chords = {{"A2", {"A3", "C4", "E4", nullptr}}, {"F2", {"A3", "C4", "F4", nullptr}},
                                     {"C2", {"G3", "C4", "E4", nullptr}}, {"G2", {"G3", "B3", "D4", nullptr}},
                                     {"A2", {"A3", "C4", "E4", nullptr}}, {"F2", {"A3", "C4", "F4", nullptr}},
                                     {"G2", {"G3", "B3", "D4", nullptr}}, {"E2", {"G#3", "B3", "E4", nullptr}}};
  Pads(song, chords, 0.09f);
  Arpeggio(song, chords, 0.5f, {0, 2, 1, 2, 10, 2, 1, 2}, 1, 0.14f, 0.3f);
  BassLine(song, chords, "x--x--x---x--+-.", 0.45f);
  const std::vector<std::vector<Tone>> melody = {
      {{0, 1, "A5"}, {1, 0.5f, "C6"}, {1.5f, 0.5f, "B5"}, {2, 1, "A5"}, {3, 1, "E5"}},
      {{0, 1, "F5"}, {1, 0.5f, "A5"}, {1.5f, 0.5f, "G5"}, {2, 1, "F5"}, {3, 1, "C5"}},
      {{0, 1, "E5"}, {1, 0.5f, "G5"}, {1.5f, 0.5f, "F5"}, {2, 1, "E5"}, {3, 1, "G5"}},
      {{0, 1, "D5"}, {1, 1, "G5"}, {2, 1, "B5"}, {3, 1, "D6"}},
      {{0, 1.5f, "E6"}, {1.5f, 0.5f, "D6"}, {2, 1, "C6"}, {3, 1, "A5"}},
      {{0, 1.5f, "C6"}, {1.5f, 0.5f, "A5"}, {2, 1, "F5"}, {3, 1, "A5"}},
      {{0, 1, "B5"}, {1, 0.5f, "G5"}, {1.5f, 0.5f, "A5"}, {2, 1, "B5"}, {3, 1, "D6"}},
      {{0, 2, "B5"}, {2, 1, "G#5"}, {3, 1, "E5"}}};
  // The square wave doubles the tune an octave below the bell, and is the louder of the two.
  Melody(song, melody, 0.17f, -12, SquareVoice);
  Melody(song, melody, 0.10f, 0, BellVoice);
  song.Echo(0.5f, 0.22f, 2);
  for (int b = 0; b < 8; ++b) {
    song.Pattern(b, "x.....x...x.....", 0.6f, [](int) { return Kick(); });
    song.Pattern(b, "........x.......", 0.34f, [b](int i) { return Snare(static_cast<uint64_t>(700 + b * 16 + i)); });
    song.Pattern(b, "x.x.x.x.x.x.x.x.", 0.07f, [b](int i) { return HiHat(static_cast<uint64_t>(900 + b * 16 + i)); });
    // A two-note drum fill closes the loop: step 12 is pitched at 150 Hz and step 14 at 110 Hz.
    if (b == 7)
      song.Pattern(b, "............x.x.", 0.4f, [](int i) { return HandDrum(i < 14 ? 150.0f : 110.0f, 0.12f); });
  }
  return song.Finish(0.7f);
}

// A third battle loop in a brighter key, marching rather than driving, so that three levels in a row do not
// sound alike.
Buffer BattleLoop3() {
  Song song(132.0f, 4, 8);
  const std::vector<Chord> chords = {{"G2", {"G3", "B3", "D4", "G4"}}, {"E2", {"G3", "B3", "E4", "G4"}},
                                     {"C2", {"G3", "C4", "E4", "G4"}}, {"D2", {"F#3", "A3", "D4", "F#4"}},
                                     {"G2", {"G3", "B3", "D4", "G4"}}, {"B1", {"F#3", "B3", "D4", "F#4"}},
                                     {"C2", {"G3", "C4", "E4", "G4"}}, {"D2", {"F#3", "A3", "C4", "D4"}}};
  Pads(song, chords, 0.08f);
  // Entry 3 needs the fourth tone, which all these chords have. A bar holds eight steps, so the
  // six entries are followed by the first two again.
  Arpeggio(song, chords, 0.5f, {0, 2, 1, 3, 2, 1}, 1, 0.13f, 0.3f);
  BassLine(song, chords, "x-.x-.x-x-.x-.x.", 0.42f);
  const std::vector<std::vector<Tone>> melody = {
      {{0, 1, "D5"}, {1, 0.5f, "G5"}, {1.5f, 0.5f, "A5"}, {2, 1, "B5"}, {3, 1, "G5"}},
      {{0, 1.5f, "E5"}, {1.5f, 0.5f, "G5"}, {2, 2, "B5"}},
      {{0, 1, "C6"}, {1, 0.5f, "B5"}, {1.5f, 0.5f, "A5"}, {2, 1, "G5"}, {3, 1, "E5"}},
      {{0, 1, "F#5"}, {1, 1, "A5"}, {2, 2, "D6"}},
      {{0, 1, "B5"}, {1, 0.5f, "A5"}, {1.5f, 0.5f, "G5"}, {2, 1, "D5"}, {3, 1, "G5"}},
      {{0, 1.5f, "F#5"}, {1.5f, 0.5f, "D#5"}, {2, 2, "B4"}},
      {{0, 1, "C5"}, {1, 1, "E5"}, {2, 1, "G5"}, {3, 1, "C6"}},
      {{0, 2, "A5"}, {2, 1, "F#5"}, {3, 1, "D5"}}};
  Melody(song, melody, 0.16f, -12, SquareVoice);
  Melody(song, melody, 0.09f, 0, BellVoice);
  song.Echo(0.5f, 0.2f, 2);
  for (int b = 0; b < 8; ++b) {
    song.Pattern(b, "x...x...x...x...", 0.55f, [](int) { return Kick(); });
    song.Pattern(b, "....x.......x...", 0.3f, [b](int i) { return Snare(static_cast<uint64_t>(1500 + b * 16 + i)); });
    song.Pattern(b, "..x...x...x...x.", 0.07f, [b](int i) { return HiHat(static_cast<uint64_t>(1700 + b * 16 + i)); });
  }
  return song.Finish(0.7f);
}

// The calmest arrangement: 16 beats at 84 bpm, about 11.4 seconds, with a quiet shaker as the only
// percussion and a lower final peak than the battle loops.
Buffer HomeLoop() {
  Song song(84.0f, 4, 4);
  const std::vector<Chord> chords = {{"C2", {"C4", "E4", "G4", "B4"}},
                                     {"A2", {"C4", "E4", "G4", "A4"}},
                                     {"F2", {"C4", "E4", "F4", "A4"}},
                                     {"G2", {"B3", "D4", "G4", "A4"}}};
  Pads(song, chords, 0.08f);
  Arpeggio(song, chords, 0.5f, {0, 1, 2, 3, 10, 3, 2, 1}, 1, 0.16f, 0.55f);
  BassLine(song, chords, "x-------x-------", 0.35f);
  // Written an octave below where it sounds: the transposition of 12 turns the opening G5 into G6.
  Melody(song,
         {{{0, 1.5f, "G5"}, {1.5f, 0.5f, "E5"}, {2, 1, "D5"}, {3, 1, "E5"}},
          {{0, 2, "C5"}, {2, 1, "A4"}, {3, 1, "C5"}},
          {{0, 1.5f, "A5"}, {1.5f, 0.5f, "G5"}, {2, 1, "F5"}, {3, 1, "E5"}},
          {{0, 2, "D5"}, {2, 1, "B4"}, {3, 1, "D5"}}},
         0.22f, 12, BellVoice);
  song.Echo(0.75f, 0.3f, 3);
  for (int b = 0; b < 4; ++b)
    song.Pattern(b, "..x...x...x...x.", 0.05f, [b](int i) { return Shaker(static_cast<uint64_t>(1100 + b * 16 + i)); });
  return song.Finish(0.6f);
}

// Three beats to the bar, so the step strings have 12 characters and the six-entry arpeggio fills
// each bar exactly once. The loop lasts 24 beats at 120 bpm, 12 seconds.
Buffer CastleLoop() {
  Song song(120.0f, 3, 8);
  const std::vector<Chord> chords = {{"D2", {"D3", "A3", "D4", "F4"}},    {"C2", {"C3", "G3", "C4", "E4"}},
                                     {"D2", {"D3", "A3", "D4", "F4"}},    {"A2", {"A2", "E3", "A3", "C4"}},
                                     {"D2", {"D3", "A3", "D4", "F4"}},    {"C2", {"C3", "G3", "C4", "E4"}},
                                     {"Bb1", {"Bb2", "F3", "Bb3", "D4"}}, {"A1", {"A2", "E3", "A3", "C#4"}}};
  Pads(song, chords, 0.07f);
  Arpeggio(song, chords, 0.5f, {0, 1, 2, 3, 2, 1}, 1, 0.16f, 0.4f);
  BassLine(song, chords, "x-------....", 0.35f);
  Melody(song,
         {{{0, 1, "D5"}, {1, 0.5f, "F5"}, {1.5f, 0.5f, "E5"}, {2, 1, "D5"}},
          {{0, 1, "E5"}, {1, 0.5f, "C5"}, {1.5f, 0.5f, "D5"}, {2, 1, "E5"}},
          {{0, 1, "F5"}, {1, 1, "A5"}, {2, 0.5f, "G5"}, {2.5f, 0.5f, "F5"}},
          {{0, 2, "E5"}, {2, 1, "A4"}},
          {{0, 0.5f, "D5"}, {0.5f, 0.5f, "E5"}, {1, 1, "F5"}, {2, 1, "A5"}},
          {{0, 1, "G5"}, {1, 1, "E5"}, {2, 1, "C5"}},
          {{0, 1, "F5"}, {1, 1, "D5"}, {2, 1, "Bb4"}},
          {{0, 1.5f, "C#5"}, {1.5f, 0.5f, "E5"}, {2, 1, "A4"}}},
         0.22f, 0, FluteVoice);
  song.Echo(1.0f, 0.2f, 2);
  for (int b = 0; b < 8; ++b) {
    // The low drum marks the downbeat and the higher one answers on beats two and three and the
    // half beat after, steps 4, 8 and 10.
    song.Pattern(b, "x...........", 0.5f, [](int) { return HandDrum(95.0f, 0.16f); });
    song.Pattern(b, "....x...x.x.", 0.22f, [](int) { return HandDrum(230.0f, 0.05f); });
    song.Pattern(b, "..x...x...x.", 0.06f, [b](int i) { return Shaker(static_cast<uint64_t>(1300 + b * 16 + i)); });
  }
  return song.Finish(0.65f);
}

}  // namespace

// The async policy makes each task start on its own thread instead of waiting for get, and the
// castle loop uses the calling thread meanwhile. Results are collected in a fixed order, so the
// list does not depend on which loop finishes first. An exception in a task reappears at its get.
std::vector<NamedSound> MakeMusic() {
  // The loops share nothing, so they are rendered side by side: the synth runs in every build.
  auto battle = std::async(std::launch::async, BattleLoop);
  auto battle2 = std::async(std::launch::async, BattleLoop2);
  auto battle3 = std::async(std::launch::async, BattleLoop3);
  auto home = std::async(std::launch::async, HomeLoop);
  Buffer castle = CastleLoop();
  std::vector<NamedSound> out;
  out.push_back({"music_battle", battle.get()});
  out.push_back({"music_battle_2", battle2.get()});
  out.push_back({"music_battle_3", battle3.get()});
  out.push_back({"music_home", home.get()});
  out.push_back({"music_castle", std::move(castle)});
  return out;
}
