// Number, time and date texts in the game's fixed invariant culture, timestamps, colour packing and digests.
#include "util/Extension.h"

#include "platform/render/Camera.h"

#include <cmath>
#include <cstdio>

#include "util/Algorithm.h"

namespace {
// Lies just under the int64 maximum of about 9.22e18 and converts to double exactly, so the cast
// in WholeSeconds stays in range.
constexpr int64_t kMaxWholeSeconds = 9'000'000'000'000'000'000;

// Whole seconds of a count: fractions dropped, negative and NaN as 0, huge values capped.
int64_t WholeSeconds(double seconds) {
  // Negated on purpose: NaN fails every ordering test, so it takes this branch together with zero
  // and negatives.
  if (!(seconds > 0)) return 0;
  if (seconds >= static_cast<double>(kMaxWholeSeconds)) return kMaxWholeSeconds;
  return static_cast<int64_t>(seconds);
}

struct TimeParts {
  int64_t days, hours, minutes, seconds, totalHours;
};

// Days, hours, minutes and seconds are remainders that add up to the count, while totalHours is
// not reduced modulo 24. 90,061 s gives 1 day, 1 hour, 1 minute, 1 second and totalHours 25.
TimeParts Split(double seconds) {
  const int64_t s = WholeSeconds(seconds);
  return {s / 86'400, (s / 3'600) % 24, (s / 60) % 60, s % 60, s / 3'600};
}

// Inserts "," every three digits of a plain integer text (an optional leading "-" is kept).
std::string Group(const std::string& plain) {
  const size_t start = !plain.empty() && plain[0] == '-' ? 1 : 0;
  const size_t digits = plain.size() - start;
  std::string out = plain.substr(0, start);
  for (size_t i = 0; i < digits; ++i) {
    // Counts the digits still to be written rather than those done, so the short group comes
    // first: "1234567" gets commas at i = 1 (6 left) and i = 4 (3 left), giving "1,234,567".
    if (i > 0 && (digits - i) % 3 == 0) out += ',';
    out += plain[start + i];
  }
  return out;
}

// A double already rounded to a whole number, without grouping; "-0" shows as "0".
std::string PlainWhole(double whole) {
  if (std::isnan(whole)) return "NaN";
  if (std::isinf(whole)) return whole > 0 ? "Infinity" : "-Infinity";
  if (whole == 0) return "0";
  // The largest double prints as 309 digits, so sign and terminator fit as well.
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.0f", whole);
  return buf;
}

// Digits only, at most two of them (placeholder indices and widths).
bool ParseSmallCount(std::string_view text, int& out) {
  // The two-character limit keeps the result within 0 to 99, so the accumulation below cannot
  // overflow. After a failure, out may hold a partial value.
  if (text.empty() || text.size() > 2) return false;
  out = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    out = out * 10 + (c - '0');
  }
  return true;
}

DateTime DateFromMs(double ms) { return Extension::JavaTimeStampToDateTime(ms); }
}  // namespace

// Scans the layout once, copying plain text and replacing {index} or {index:Dn} with the value at
// that index. "{0:D2}" with 5 gives "05". A bad placeholder is logged and copied through
// literally, so the rest of the text still appears.
std::string Extension::FormatWhole(std::string_view layout, std::initializer_list<int64_t> values) {
  std::string out;
  size_t i = 0;
  while (i < layout.size()) {
    const char c = layout[i];
    // Tested before placeholders so that "{{" and "}}" each give one literal brace; a single "}"
    // falls through and is copied as it stands.
    if ((c == '{' || c == '}') && i + 1 < layout.size() && layout[i + 1] == c) {
      out += c;
      i += 2;
      continue;
    }
    if (c != '{') {
      out += c;
      ++i;
      continue;
    }
    const size_t close = layout.find('}', i);
    const std::string_view body =
        close == std::string_view::npos ? layout.substr(i + 1) : layout.substr(i + 1, close - i - 1);
    const size_t colon = body.find(':');
    int index = -1, width = 0;
    // The order of the && terms matters: index is still -1 until ParseSmallCount succeeds, and
    // only then may it be cast and compared with the number of values.
    bool ok = close != std::string_view::npos && ParseSmallCount(body.substr(0, colon), index) &&
              static_cast<size_t>(index) < values.size();
    if (ok && colon != std::string_view::npos) {
      const std::string_view format = body.substr(colon + 1);
      // A bare "D" is accepted and leaves width at 0, meaning no padding.
      ok = !format.empty() && (format[0] == 'D' || format[0] == 'd') &&
           (format.size() == 1 || ParseSmallCount(format.substr(1), width));
    }
    if (!ok) {
      Console::LogError("Extension.FormatWhole: bad placeholder in \"" + std::string(layout) + "\"");
      // Without a closing brace the whole remainder is copied and the loop ends; otherwise
      // scanning resumes after the brace.
      const size_t end = close == std::string_view::npos ? layout.size() : close + 1;
      out.append(layout.substr(i, end - i));
      i = end;
      continue;
    }
    const int64_t v = values.begin()[index];
    // Negating in unsigned arithmetic gives the right magnitude even for the int64 minimum, whose
    // positive value does not fit in int64_t.
    const uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    std::string digits = std::to_string(magnitude);
    // Padding happens before the sign is added, so -5 at width 2 becomes "-05". Width is a
    // minimum: 123 at width 2 stays "123".
    if (digits.size() < static_cast<size_t>(width)) digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
    if (v < 0) out += '-';
    out += digits;
    i = close + 1;
  }
  return out;
}

// std::round takes halves away from zero, unlike Algorithm::Round: 2.5 shows as "3".
std::string Extension::ToFullNumberString(double num) { return Group(PlainWhole(std::round(num))); }

std::string Extension::ToFullNumberString(int64_t num) { return Group(std::to_string(num)); }

// Rounds to the nearest unit, so 1,500,000 shows as "2M". Values under 100,000, and negatives of
// whatever size, get the full grouped form.
std::string Extension::ToShortNumberString(double num) {
  if (num >= 1'000'000) return PlainWhole(std::round(num / 1'000'000)) + "M";
  if (num >= 100'000) return PlainWhole(std::round(num / 1'000)) + "K";
  return ToFullNumberString(num);
}

// Integer division drops the remainder, so 1,999,999 shows as "1M" where the double overload gives
// "2M".
std::string Extension::ToShortNumberString(int64_t num) {
  if (num >= 1'000'000) return std::to_string(num / 1'000'000) + "M";
  if (num >= 100'000) return std::to_string(num / 1'000) + "K";
  return ToFullNumberString(num);
}

std::string Extension::To2DigitNumber(int64_t num) { return FormatWhole("{0:D2}", {num}); }

std::string Extension::ListIntToString(const std::vector<int32_t>& list) {
  std::string out;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i > 0) out += ',';
    out += std::to_string(list[i]);
  }
  return out;
}

// Passes only the minutes within the hour: 3,725 s supplies 2 and 5, and the hour is left out.
std::string Extension::ToShortTimeString(double num) {
  const TimeParts t = Split(num);
  return FormatWhole(TIME_FORMAT_MM_SS, {t.minutes, t.seconds});
}

// Hours are taken modulo 24, so whole days do not show; ToAllHourTimeString keeps them in the hour
// count.
std::string Extension::ToFullTimeString(double num) {
  const TimeParts t = Split(num);
  return FormatWhole(TIME_FORMAT_HH_MM_SS, {t.hours, t.minutes, t.seconds});
}

std::string Extension::ToFullTimeStringWithDay(double num) {
  const TimeParts t = Split(num);
  return FormatWhole(TIME_FORMAT_DD_HH_MM, {t.days, t.hours, t.minutes});
}

std::string Extension::ToFullTimeStringWithDaySecond(double num) {
  const TimeParts t = Split(num);
  return FormatWhole(TIME_FORMAT_DD_HH_MM_SS_SHORT, {t.days, t.hours, t.minutes, t.seconds});
}

// The layout changes at 86,400 s. Below that there are no days to lose, so the hour field holds
// the full hour count.
std::string Extension::ToFullAdaptiveTimeString(double totalSec) {
  const TimeParts t = Split(totalSec);
  if (t.days >= 1) return FormatWhole(TIME_FORMAT_DD_HH_MM_SS_SHORT, {t.days, t.hours, t.minutes, t.seconds});
  return FormatWhole(TIME_FORMAT_HH_MM_SS, {t.hours, t.minutes, t.seconds});
}

// From one day upwards only days and hours are passed on; minutes and seconds are dropped, not
// rounded.
std::string Extension::ToShortAdaptiveTimeString(double totalSec) {
  const TimeParts t = Split(totalSec);
  if (t.days >= 1) return FormatWhole(TIME_FORMAT_DD_HH_SHORT, {t.days, t.hours});
  return FormatWhole(TIME_FORMAT_HH_MM_SS, {t.hours, t.minutes, t.seconds});
}

// Uses totalHours, so 90,061 s gives "25:01:01". Two digits is a minimum, and 100 hours or more
// simply widen the first field.
std::string Extension::ToAllHourTimeString(double totalSec) {
  const TimeParts t = Split(totalSec);
  return To2DigitNumber(t.totalHours) + ":" + To2DigitNumber(t.minutes) + ":" + To2DigitNumber(t.seconds);
}

// Takes Unix milliseconds, not seconds like the duration formatters above. 0 gives "Thursday, 01
// January 1970 00:00:00".
std::string Extension::ToFullDateTimeString(double num) {
  static constexpr const char* kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  static constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                            "July",    "August",   "September", "October", "November", "December"};
  const DateTime d = DateFromMs(num);
  char buf[96];
  // DayOfWeek() indexes the table directly with Sunday as 0, while Month() starts at 1 and needs
  // the subtraction.
  std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d", kDays[d.DayOfWeek()], d.Day(),
                kMonths[d.Month() - 1], d.Year(), d.Hour(), d.Minute(), d.Second());
  return buf;
}

// Limits the input to what DateTime can represent. NaN has to be replaced first, because
// std::clamp would hand it back unchanged; it becomes the Unix epoch.
DateTime Extension::JavaTimeStampToDateTime(double ms) {
  if (std::isnan(ms)) ms = 0;
  constexpr double kMinMs = -static_cast<double>(DateTime::UnixEpochTicks / DateTime::TicksPerMillisecond);
  constexpr double kMaxMs =
      static_cast<double>((DateTime::MaxTicks - DateTime::UnixEpochTicks) / DateTime::TicksPerMillisecond);
  return DateTime::FromUnixMilliseconds(std::clamp(ms, kMinMs, kMaxMs), DateTimeKind::Utc);
}

// The division is done in double, so ticks below a millisecond survive as a fraction.
double Extension::ToJavaTimeStamp(DateTime date) {
  return static_cast<double>(date.Ticks() - DateTime::UnixEpochTicks) / DateTime::TicksPerMillisecond;
}

DateTime Extension::TimeStampToDateTime(int64_t seconds) {
  constexpr int64_t kMin = -DateTime::UnixEpochTicks / DateTime::TicksPerSecond;
  constexpr int64_t kMax = (DateTime::MaxTicks - DateTime::UnixEpochTicks) / DateTime::TicksPerSecond;
  // Clamping before the multiplication keeps the tick product from overflowing for extreme inputs.
  const int64_t s = std::clamp(seconds, kMin, kMax);
  return DateTime(DateTime::UnixEpochTicks + s * DateTime::TicksPerSecond, DateTimeKind::Utc);
}

// Compares UTC calendar days, not elapsed 24-hour spans: 23:59 to 00:01 the next day counts as 1.
// The result is negative when the new timestamp is the earlier day.
int32_t Extension::DeltaDay(double newTimestamp, double oldTimestamp) {
  const int64_t newDay = DateFromMs(newTimestamp).Ticks() / DateTime::TicksPerDay;
  const int64_t oldDay = DateFromMs(oldTimestamp).Ticks() / DateTime::TicksPerDay;
  return static_cast<int32_t>(newDay - oldDay);
}

// The target is the start of the following UTC day, so a timestamp exactly at midnight is a full
// 86,400 s away from it.
double Extension::DeltaSecondToNextDay(double timestamp) {
  const DateTime d = DateFromMs(timestamp);
  return DateTime::SecondsBetween(d.Date().AddDays(1), d);
}

// The target lies on the following day even if the given time is still ahead today: at 01:00 with
// hours = 5 it is 28 hours away.
double Extension::DeltaSecondToNextDayinTime(double timestamp, int hours, int minutes) {
  const DateTime d = DateFromMs(timestamp);
  return DateTime::SecondsBetween(d.Date().AddDays(1).AddHours(hours).AddMinutes(minutes), d);
}

// Shifts the zero-based weekday to 1 for Sunday through 7 for Saturday.
int Extension::ToDayOfWeek(double timestamp) { return DateFromMs(timestamp).DayOfWeek() + 1; }

// Packs as alpha, red, green, blue from the high byte down. Opaque red is 0xFFFF0000, returned as
// -65536.
int32_t Extension::ToInt(Color color) {
  // Channels outside [0, 1] spill into their neighbours, as the packed form always has; all in uint32.
  const auto channel = [](float c) -> uint32_t {
    const double scaled = Algorithm::RoundToEven(static_cast<double>(c * 255.0f));
    if (std::isnan(scaled)) return 0;
    // Bounding first keeps the cast to int64_t defined; the step to uint32_t then wraps modulo
    // 2^32, so -1 becomes 0xFFFFFFFF.
    const double bounded = std::clamp(scaled, -2147483648.0, 2147483647.0);
    return static_cast<uint32_t>(static_cast<int64_t>(bounded));
  };
  // Added rather than OR-ed, so a blue of 256 carries one into green.
  const uint32_t packed =
      (channel(color.a) << 24) + (channel(color.r) << 16) + (channel(color.g) << 8) + channel(color.b);
  return static_cast<int32_t>(packed);
}

Color Extension::ToColor(int32_t value) {
  // Working unsigned keeps the alpha shift from extending the sign bit when alpha is 128 or more.
  const auto bits = static_cast<uint32_t>(value);
  return {static_cast<float>((bits >> 16) & 0xFFu) / 255.0f, static_cast<float>((bits >> 8) & 0xFFu) / 255.0f,
          static_cast<float>(bits & 0xFFu) / 255.0f, static_cast<float>(bits >> 24) / 255.0f};
}

namespace {
// SHA-256 (FIPS 180-4), kept here so that every build of the game, the browser one included, hashes the same
// way without a crypto library.
constexpr uint32_t kSha256K[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// n must be 1 to 31, since a shift by 32 would be undefined; the callers pass constants in that
// range.
uint32_t Rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

// Folds one 64-byte block into h. The state chains from block to block, so blocks must be passed
// in message order, starting from the initial values set in sha256.
void Sha256Block(uint32_t h[8], const unsigned char* p) {
  uint32_t w[64];
  // Assembles big-endian words byte by byte, which makes the result independent of host byte order
  // and alignment.
  for (int i = 0; i < 16; ++i)
    w[i] = (uint32_t{p[4 * i]} << 24) | (uint32_t{p[4 * i + 1]} << 16) | (uint32_t{p[4 * i + 2]} << 8) |
           uint32_t{p[4 * i + 3]};
  for (int i = 16; i < 64; ++i) {
    uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
    uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  // The eighth working variable is called k because h is already the state array.
  uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], k = h[7];
  for (int i = 0; i < 64; ++i) {
    uint32_t t1 = k + (Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25)) + ((e & f) ^ (~e & g)) + kSha256K[i] + w[i];
    uint32_t t2 = (Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
    k = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  // The rounds' result is added to the incoming state, not stored over it, as the chaining
  // requires.
  h[0] += a;
  h[1] += b;
  h[2] += c;
  h[3] += d;
  h[4] += e;
  h[5] += f;
  h[6] += g;
  h[7] += k;
}
}  // namespace

// Returns 64 lowercase hex digits; empty input still hashes one padded block.
std::string Extension::sha256(std::string_view src) {
  uint32_t h[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  const auto* data = reinterpret_cast<const unsigned char*>(src.data());
  size_t whole = src.size() / 64 * 64;
  for (size_t pos = 0; pos < whole; pos += 64) Sha256Block(h, data + pos);
  // The tail, the 0x80 marker and the bit length in one or two last blocks.
  unsigned char tail[128] = {};
  size_t rest = src.size() - whole;
  std::copy(data + whole, data + src.size(), tail);
  tail[rest] = 0x80;
  // One block suffices for up to 55 leftover bytes; 56 leave no room for the marker and the 8-byte
  // length, so a second block is used.
  size_t tailSize = rest + 1 + 8 <= 64 ? 64 : 128;
  uint64_t bits = static_cast<uint64_t>(src.size()) * 8;
  // Writes the length big-endian, lowest byte last.
  for (int i = 0; i < 8; ++i) tail[tailSize - 1 - i] = static_cast<unsigned char>(bits >> (8 * i));
  for (size_t pos = 0; pos < tailSize; pos += 64) Sha256Block(h, tail + pos);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(64);
  for (uint32_t word : h)
    for (int shift = 28; shift >= 0; shift -= 4) out += kHex[(word >> shift) & 0xF];
  return out;
}

// Standard alphabet with "=" padding, so the output length is a multiple of four: "M" gives
// "TQ==", and empty input gives an empty text.
std::string Extension::base64(std::string_view src) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((src.size() + 2) / 3 * 4);
  const auto* p = reinterpret_cast<const unsigned char*>(src.data());
  size_t i = 0;
  for (; i + 3 <= src.size(); i += 3) {
    // Three bytes form 24 bits, read out as four 6-bit indices from the top.
    uint32_t v = (uint32_t{p[i]} << 16) | (uint32_t{p[i + 1]} << 8) | p[i + 2];
    for (int shift = 18; shift >= 0; shift -= 6) out += kAlphabet[(v >> shift) & 0x3F];
  }
  size_t rest = src.size() - i;
  if (rest > 0) {
    uint32_t v = uint32_t{p[i]} << 16;
    if (rest == 2) v |= uint32_t{p[i + 1]} << 8;
    out += kAlphabet[(v >> 18) & 0x3F];
    out += kAlphabet[(v >> 12) & 0x3F];
    // Two leftover bytes fill three characters and one byte fills two; "=" makes up the group of
    // four.
    out += rest == 2 ? kAlphabet[(v >> 6) & 0x3F] : '=';
    out += '=';
  }
  return out;
}

// Tests a single point, not an object's extent, and ignores anything in between. Points exactly on
// the viewport edge count as not visible, as does everything when there is no main camera.
bool Extension::isVisible(Vec3 position) {
  Camera* cam = Camera::main();
  if (!cam) return false;
  Vec3 v = cam->WorldToViewportPoint(position);
  return v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1 && v.z > 0;
}
