/*
 * Records a run's input as text and plays it back, proving by hashes that both runs reach the same
 * state. While recording, RunTape::Note and Check append events and state hashes to the tape's
 * data; while replaying, Feed and Check walk the same lists with one cursor each, so frames must
 * be passed in rising order. FormatRecording and ParseRecording are the two halves of one line
 * format and have to change together. StateHash reads the pref store and the live battle, and any
 * change to what it adds makes existing recordings diverge.
 */
#include "app/Replay.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <type_traits>

#include "battle/FloorControllerVorn.h"
#include "battle/GameControllerVorn.h"
#include "battle/PlayerControllerVorn.h"
#include "platform/base/OutsideInput.h"
#include "platform/clock/DateTime.h"
#include "platform/input/InputState.h"
#include "platform/outside/ads/AppStateEventNotifier.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/scene/Engine.h"

namespace {
// The parser compares the whole first line with this text, so a changed number here rejects every
// recording written before.
constexpr std::string_view kHeader = "spirebound-recording 1";

struct KindName {
  Recording::Kind kind;
  const char* name;
};
// Serves both directions: NameOf writes these names and ParseRecording looks them up. A new kind
// needs a row here and a case in Feed.
constexpr KindName kKinds[] = {
    {Recording::Kind::Down, "down"},
    {Recording::Kind::Move, "move"},
    {Recording::Kind::Up, "up"},
    {Recording::Kind::KeyDown, "keydown"},
    {Recording::Kind::KeyUp, "keyup"},
    {Recording::Kind::Text, "text"},
    {Recording::Kind::Screen, "screen"},
    {Recording::Kind::Background, "background"},
    {Recording::Kind::Foreground, "foreground"},
};

const char* NameOf(Recording::Kind kind) {
  for (const KindName& k : kKinds)
    if (k.kind == kind) return k.name;
  // The parser knows no such name, so a kind without a row makes the recording unreadable instead
  // of passing as another input.
  return "?";
}

// Together with HasText this fixes how many values follow a kind's name, for the writer and the
// parser alike. A Screen event keeps the new size in its position.
bool HasPosition(Recording::Kind k) {
  return k == Recording::Kind::Down || k == Recording::Kind::Move || k == Recording::Kind::Up ||
         k == Recording::Kind::Screen;
}
bool HasText(Recording::Kind k) {
  return k == Recording::Kind::KeyDown || k == Recording::Kind::KeyUp || k == Recording::Kind::Text;
}

// Nine significant digits read back to the same float, bit for bit (std::to_chars of floats is missing
// from the browser build's library).
std::string FloatText(float v) {
  // Nine digits with sign, point and exponent take about 15 characters, well inside the buffer.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(v));
  return buffer;
}

// Key names and typed text go as hex, so that no byte of them can break a line.
std::string Hex(std::string_view bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  // Unsigned, so that a byte above 127 can't become a negative index into digits. "Up" comes out
  // as 5570.
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  // An empty field would vanish when Words splits the line and leave the event one value short, so
  // a dash holds its place.
  return out.empty() ? "-" : out;
}

bool Unhex(std::string_view hex, std::string& out) {
  out.clear();
  if (hex == "-") return true;
  // Two digits make a byte, so 512 digits are the 256 bytes named in the parser's message.
  if (hex.size() % 2 != 0 || hex.size() > 512) return false;
  for (size_t i = 0; i < hex.size(); i += 2) {
    unsigned value = 0;
    auto [end, ec] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
    // from_chars stops quietly at the first bad digit: "4g" gives 4 without an error, and only the
    // end position shows that the pair wasn't used up.
    if (ec != std::errc() || end != hex.data() + i + 2) return false;
    out += static_cast<char>(value);
  }
  return true;
}

// Succeeds only if the whole word is the number, so "12a" fails. On failure out may already have
// been changed, which is why ParseRecording reads into a local recording.
template <class T>
bool Number(std::string_view word, T& out, int base = 10) {
  if (word.empty()) return false;
  std::from_chars_result r{};
  if constexpr (std::is_floating_point_v<T>) {
    // strtof needs a terminated string, and a word is only a view into the middle of a line.
    const std::string text(word);
    char* end = nullptr;
    errno = 0;
    out = std::strtof(text.c_str(), &end);
    // strtof also reads "inf" and "nan"; isfinite keeps them out of positions and sizes.
    return errno == 0 && end == text.c_str() + text.size() && std::isfinite(out);
  } else {
    r = std::from_chars(word.data(), word.data() + word.size(), out, base);
  }
  return r.ec == std::errc() && r.ptr == word.data() + word.size();
}

// Splits at spaces only, and runs of spaces count as one. The words point into the line, so they
// are valid only as long as the recording's text is.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// Hashes byte by byte with xor, then multiply, wrapping at 64 bits. The result depends on the
// order of the fields, and changing either constant invalidates every stored hash.
struct Fnv {
  uint64_t h = 1469598103934665603ull;
  void Add(std::string_view bytes) {
    for (unsigned char c : bytes) {
      h ^= c;
      h *= 1099511628211ull;
    }
    // A separator after every field, so that ("ab","c") and ("a","bc") differ.
    h ^= 0xff;
    h *= 1099511628211ull;
  }
  // Numbers are hashed as decimal text, so byte order and integer width don't affect the result.
  void Add(int64_t v) { Add(std::string_view(std::to_string(v))); }
};

// The keys of the player's progress. What the outside services keep in the store (identifiers, timestamps
// of requests) is not progress and differs between runs that play the same.
constexpr std::string_view kProgressPrefixes[] = {
    "CUR_LEVEL",
    "NUM_COIN",
    "NUM_VHS",
    "VHS",
    "IS_LOCKED",
    "SELECTED_",
    "ACHIEVEMENT_",
    "CUR_ACHIEVEMENT",
    "CUR_NUM_ACHIEVEMENT",
    "CURRENT_DAILY_ITEM",
    "DAILY_ITEM_GET_TIME",
    "NUM_SPIN_NOSKIN",
    "NUM_SKIN_WATCH",
    "GIRL_STEP",
    "FREE_SPIN_TIME",
    "SPECIAL_NUM",
    "BUY_ZONE_REMAINNING_PRICE_COUNT",
    "STEP_DOWN",
    "stage_",  // the first start and first pass of every level
};

// Matches the start of the key only, so one entry covers a whole family of keys such as those
// beginning with "stage_". A key shorter than the prefix simply doesn't match.
bool IsProgressKey(std::string_view key) {
  for (std::string_view prefix : kProgressPrefixes)
    if (key.substr(0, prefix.size()) == prefix) return true;
  return false;
}
}  // namespace

std::string HashText(uint64_t hash) {
  // Sixteen digits and the terminator. The zero padding matters because the parser insists on
  // exactly 16 digits: 255 becomes 00000000000000ff.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// Progress keys go in first, in the order ForEach gives them, then the battle. Both runs must
// visit the keys in the same order to get equal hashes.
uint64_t StateHash(const MemoryPrefStore& store) {
  Fnv f;
  store.ForEach([&f](std::string_view key, std::string_view value) {
    if (!IsProgressKey(key)) return;
    f.Add(key);
    f.Add(value);
  });
  const GameControllerVorn* game = GameControllerVorn::Ins();
  if (!game) {
    // Marks the missing battle explicitly, so this state differs from one where a battle exists.
    f.Add("no battle");
    return f.h;
  }
  f.Add("battle");
  f.Add(static_cast<int64_t>(game->curMap.MapType));
  f.Add(static_cast<int64_t>(game->IsPlayingGame));
  f.Add(static_cast<int64_t>(game->Outcome()));
  // -1 fills the slot when there is no player, so the fields after it keep their places.
  f.Add(static_cast<int64_t>(game->player ? game->player->playerHP : -1));
  f.Add(static_cast<int64_t>(game->CurrentTower()));
  for (int32_t goal : game->GoalsLeft()) f.Add(static_cast<int64_t>(goal));
  for (const auto& tower : game->entityFloors) {
    // Marks where each tower begins; without it, towers of two and one floors could hash the same
    // as towers of one and two.
    f.Add("tower");
    for (const FloorControllerVorn* floor : tower) {
      if (!floor) continue;
      f.Add(static_cast<int64_t>(floor->IsLocked));
      // Only the number of entities counts, so swapping one for another on the same floor doesn't
      // show here.
      f.Add(static_cast<int64_t>(floor->entities.size()));
    }
  }
  return f.h;
}

std::string FormatRecording(const Recording& r) {
  std::ostringstream out;
  out << kHeader << '\n';
  out << "seed " << r.seed << '\n';
  out << "clock " << r.clockStart << '\n';
  out << "level " << r.level << '\n';
  out << "screen " << FloatText(r.screen.x) << ' ' << FloatText(r.screen.y) << '\n';
  out << "adverts-close-themselves " << (r.autoCloseAdverts ? 1 : 0) << '\n';
  size_t c = 0;
  for (const Recording::Event& e : r.events) {
    // Merges two lists that must each be in rising frame order. A check goes after the input of
    // its own frame: with input at 60 and 61 and a check at 60, the lines are frame 60, check 60,
    // frame 61.
    for (; c < r.checks.size() && r.checks[c].first < e.frame; ++c)
      out << "check " << r.checks[c].first << ' ' << HashText(r.checks[c].second) << '\n';
    out << "frame " << e.frame << ' ' << NameOf(e.kind);
    if (HasPosition(e.kind)) out << ' ' << FloatText(e.position.x) << ' ' << FloatText(e.position.y);
    if (HasText(e.kind)) out << ' ' << Hex(e.text);
    out << '\n';
  }
  // Writes the checks later than the last input, or all of them when there was no input.
  for (; c < r.checks.size(); ++c) out << "check " << r.checks[c].first << ' ' << HashText(r.checks[c].second) << '\n';
  // The end must stand before the hash and the hash must be last, or ParseRecording refuses the
  // text.
  out << "end " << r.frames << '\n';
  out << "hash " << HashText(r.hash) << '\n';
  return out.str();
}

// Builds a local recording and moves it to out only after every test has passed, so a failed parse
// leaves out as it was. Seed, clock, end and hash are required; level, screen and
// adverts-close-themselves keep their defaults when missing.
bool ParseRecording(std::string_view text, Recording& out, std::string& error) {
  Recording r;
  bool seenSeed = false, seenClock = false, seenEnd = false, seenHash = false;
  int64_t lastFrame = 0;
  size_t lineNumber = 0;
  auto fail = [&](const std::string& what) {
    error = "line " + std::to_string(lineNumber) + ": " + what;
    return false;
  };
  size_t pos = 0;
  while (pos < text.size()) {
    size_t eol = text.find('\n', pos);
    std::string_view line = text.substr(pos, eol == std::string_view::npos ? std::string_view::npos : eol - pos);
    pos = eol == std::string_view::npos ? text.size() : eol + 1;
    ++lineNumber;
    // Accepts files whose lines end in CR LF.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (lineNumber == 1) {
      if (line != kHeader) return fail("not a recording (the first line is not \"" + std::string(kHeader) + "\")");
      continue;
    }
    const std::vector<std::string_view> w = Words(line);
    // Blank lines are skipped but still counted, so error messages give the true line number. They
    // are also all that may follow the hash.
    if (w.empty()) continue;
    if (seenHash) return fail("nothing may follow the hash");
    const std::string_view key = w[0];
    auto count = [&](size_t n) { return w.size() == n; };
    // Number stores the value while the condition is tested, which is why the level and screen
    // branches have empty bodies. A known key with a bad value matches no branch and ends as an
    // unreadable entry.
    if (key == "seed" && count(2) && Number(w[1], r.seed)) {
      seenSeed = true;
    } else if (key == "clock" && count(2) && Number(w[1], r.clockStart) && r.clockStart >= 0 &&
               r.clockStart <= DateTime::MaxTicks) {
      seenClock = true;
    } else if (key == "level" && count(2) && Number(w[1], r.level) && r.level >= 0) {
    } else if (key == "screen" && count(3) && Number(w[1], r.screen.x) && Number(w[2], r.screen.y) && r.screen.x >= 1 &&
               r.screen.y >= 1 && r.screen.x <= 16384 && r.screen.y <= 16384) {
    } else if (key == "adverts-close-themselves" && count(2) && (w[1] == "0" || w[1] == "1")) {
      r.autoCloseAdverts = w[1] == "1";
    } else if (key == "frame" && w.size() >= 3) {
      if (seenEnd) return fail("input after the end");
      Recording::Event e;
      if (!Number(w[1], e.frame) || e.frame < 1) return fail("a frame number is a whole number >= 1");
      // Equal frames are allowed, since one frame can hold several inputs. Feed relies on this
      // order to walk the list just once.
      if (e.frame < lastFrame) return fail("frames go back from " + std::to_string(lastFrame));
      lastFrame = e.frame;
      bool known = false;
      for (const KindName& k : kKinds)
        if (w[2] == k.name) {
          e.kind = k.kind;
          known = true;
        }
      if (!known) return fail("unknown input '" + std::string(w[2]) + "'");
      // Counts the words "frame", the number and the kind, then the values: 5 for down, 4 for
      // text, 3 for background.
      const size_t expected = 3 + (HasPosition(e.kind) ? 2 : 0) + (HasText(e.kind) ? 1 : 0);
      if (w.size() != expected) return fail("wrong number of values for '" + std::string(w[2]) + "'");
      if (HasPosition(e.kind) && (!Number(w[3], e.position.x) || !Number(w[4], e.position.y) ||
                                  std::fabs(e.position.x) > 1e6f || std::fabs(e.position.y) > 1e6f))
        return fail("a position is two numbers");
      if (HasText(e.kind) && !Unhex(w[3], e.text)) return fail("a key or text is hex (at most 256 bytes)");
      r.events.push_back(std::move(e));
    } else if (key == "check" && count(3)) {
      int64_t frame = 0;
      uint64_t hash = 0;
      if (!Number(w[1], frame) || frame < 1 || w[2].size() != 16 || !Number(w[2], hash, 16))
        return fail("a check is a frame and a 16-digit hash");
      // Stricter than for input: two checks can't share a frame, because RunTape::Check compares
      // one hash per frame.
      if (!r.checks.empty() && frame <= r.checks.back().first) return fail("checks go back");
      r.checks.push_back({frame, hash});
    } else if (key == "end" && count(2) && Number(w[1], r.frames) && r.frames >= 1) {
      if (r.frames > Recording::kMaxFrames)
        return fail("longer than " + std::to_string(Recording::kMaxFrames) + " frames");
      // Input after the end line is refused above, so together the two tests keep every input
      // within the run's length.
      if (r.frames < lastFrame) return fail("the end comes before the last input");
      seenEnd = true;
    } else if (key == "hash" && count(2) && w[1].size() == 16 && Number(w[1], r.hash, 16)) {
      if (!seenEnd) return fail("the hash comes after the end");
      seenHash = true;
    } else {
      // Quotes at most 60 characters, so a very long line can't flood the message.
      return fail("unreadable entry '" + std::string(line.substr(0, 60)) + "'");
    }
  }
  // Empty text never enters the loop, so it gets a message without a line number.
  if (lineNumber == 0) {
    error = "the file is empty";
    return false;
  }
  if (!seenSeed || !seenClock || !seenEnd || !seenHash) {
    error = "incomplete: it needs a seed, a clock, an end and a hash";
    return false;
  }
  // Tested after the loop because the run's length is known only once the end line has been read.
  if (!r.checks.empty() && r.checks.back().first > r.frames) {
    error = "a check comes after the end";
    return false;
  }
  out = std::move(r);
  return true;
}

// The error text comes from whichever step failed, reading or parsing, and out is unchanged in
// both cases.
bool LoadRecording(const std::string& path, Recording& out, std::string& error) {
  std::string text;
  if (!ReadRegularFile(path, text, error, Recording::kMaxBytes)) return false;
  return ParseRecording(text, out, error);
}

// Does nothing outside recording. Events are appended as they come, so the caller must pass frames
// that never go down; the parser rejects a recording whose frames go back.
void RunTape::Note(int64_t frame, Recording::Kind kind, Vec2 position, std::string text) {
  if (mode != Mode::Record) return;
  data.events.push_back({frame, kind, position, std::move(text)});
}

// Hands over the input of this frame in recorded order and leaves the cursor at the first later
// event, so a second call for the same frame adds nothing.
void RunTape::Feed(int64_t frame, Engine& engine) {
  if (mode != Mode::Replay) return;
  InputState& input = engine.input();
  for (; nextEvent < data.events.size() && data.events[nextEvent].frame <= frame; ++nextEvent) {
    const Recording::Event& e = data.events[nextEvent];
    // Input of a frame that Feed was never called for is dropped, not delivered late: after calls
    // for 5 and 7, an event at 6 is passed over.
    if (e.frame < frame) continue;  // cannot happen with a parsed recording: frames only go forward
    switch (e.kind) {
      case Recording::Kind::Down:
        input.QueuePointerDown(e.position);
        break;
      case Recording::Kind::Move:
        input.QueuePointerMove(e.position);
        break;
      case Recording::Kind::Up:
        input.QueuePointerUp(e.position);
        break;
      case Recording::Kind::KeyDown:
        input.QueueKeyDown(e.text);
        break;
      case Recording::Kind::KeyUp:
        input.QueueKeyUp(e.text);
        break;
      case Recording::Kind::Text:
        input.QueueTextInput(e.text);
        break;
      case Recording::Kind::Screen:
        // Screen size and app state changes act right here, while pointer, key and text events go
        // into the input queue.
        engine.SetScreenSize(e.position);
        break;
      case Recording::Kind::Background:
        AppStateEventNotifier::Raise(AppState::Background);
        break;
      case Recording::Kind::Foreground:
        AppStateEventNotifier::Raise(AppState::Foreground);
        break;
    }
  }
}

// Stores a hash when recording and compares one otherwise, on multiples of kCheckFrames only. Both
// runs must call it at the same point of the frame, or equal runs would hash different states. why
// is set only when it returns false.
bool RunTape::Check(int64_t frame, const MemoryPrefStore& store, std::string& why) {
  if (frame % Recording::kCheckFrames != 0) return true;
  if (mode == Mode::Record) {
    data.checks.push_back({frame, StateHash(store)});
    return true;
  }
  while (nextCheck < data.checks.size() && data.checks[nextCheck].first < frame) ++nextCheck;
  // A frame without a stored check passes; a missing check isn't a divergence.
  if (nextCheck >= data.checks.size() || data.checks[nextCheck].first != frame) return true;
  const uint64_t now = StateHash(store);
  const uint64_t recorded = data.checks[nextCheck].second;
  // Moves on before the comparison, so a mismatch is reported once even if the caller carries on.
  ++nextCheck;
  if (now == recorded) return true;
  why = "replay diverged at frame " + std::to_string(frame) + ": state hash " + HashText(now) +
        ", the recording says " + HashText(recorded);
  return false;
}

// Looks at the last event alone, which suffices because events are in frame order. With the last
// input at frame 100 it is true for 99 and false for 100.
bool RunTape::InputLeftAfter(int64_t frame) const { return !data.events.empty() && data.events.back().frame > frame; }
