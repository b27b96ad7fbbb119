// Number, time and date texts in the game's fixed invariant culture, timestamps, colour packing and digests.
#include "util/Extension.h"

#include "platform/render/Camera.h"

#include <openssl/evp.h>

#include <cmath>
#include <cstdio>

#include "util/Algorithm.h"

namespace {
constexpr int64_t kMaxWholeSeconds = 9'000'000'000'000'000'000;

// Whole seconds of a count: fractions dropped, negative and NaN as 0, huge values capped.
int64_t WholeSeconds(double seconds) {
  if (!(seconds > 0)) return 0;
  if (seconds >= static_cast<double>(kMaxWholeSeconds)) return kMaxWholeSeconds;
  return static_cast<int64_t>(seconds);
}

struct TimeParts {
  int64_t days, hours, minutes, seconds, totalHours;
};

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
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.0f", whole);
  return buf;
}

// Digits only, at most two of them (placeholder indices and widths).
bool ParseSmallCount(std::string_view text, int& out) {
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

std::string Extension::FormatWhole(std::string_view layout, std::initializer_list<int64_t> values) {
  std::string out;
  size_t i = 0;
  while (i < layout.size()) {
    const char c = layout[i];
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
    bool ok = close != std::string_view::npos && ParseSmallCount(body.substr(0, colon), index) &&
              static_cast<size_t>(index) < values.size();
    if (ok && colon != std::string_view::npos) {
      const std::string_view format = body.substr(colon + 1);
      ok = !format.empty() && (format[0] == 'D' || format[0] == 'd') &&
           (format.size() == 1 || ParseSmallCount(format.substr(1), width));
    }
    if (!ok) {
      Console::LogError("Extension.FormatWhole: bad placeholder in \"" + std::string(layout) + "\"");
      const size_t end = close == std::string_view::npos ? layout.size() : close + 1;
      out.append(layout.substr(i, end - i));
      i = end;
      continue;
    }
    const int64_t v = values.begin()[index];
    const uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    std::string digits = std::to_string(magnitude);
    if (digits.size() < static_cast<size_t>(width)) digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
    if (v < 0) out += '-';
    out += digits;
    i = close + 1;
  }
  return out;
}

std::string Extension::ToFullNumberString(double num) { return Group(PlainWhole(std::round(num))); }

std::string Extension::ToFullNumberString(int64_t num) { return Group(std::to_string(num)); }

std::string Extension::ToShortNumberString(double num) {
  if (num >= 1'000'000) return PlainWhole(std::round(num / 1'000'000)) + "M";
  if (num >= 100'000) return PlainWhole(std::round(num / 1'000)) + "K";
  return ToFullNumberString(num);
}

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

std::string Extension::ToShortTimeString(double num) {
  const TimeParts t = Split(num);
  return FormatWhole(TIME_FORMAT_MM_SS, {t.minutes, t.seconds});
}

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

std::string Extension::ToFullAdaptiveTimeString(double totalSec) {
  const TimeParts t = Split(totalSec);
  if (t.days >= 1) return FormatWhole(TIME_FORMAT_DD_HH_MM_SS_SHORT, {t.days, t.hours, t.minutes, t.seconds});
  return FormatWhole(TIME_FORMAT_HH_MM_SS, {t.hours, t.minutes, t.seconds});
}

std::string Extension::ToShortAdaptiveTimeString(double totalSec) {
  const TimeParts t = Split(totalSec);
  if (t.days >= 1) return FormatWhole(TIME_FORMAT_DD_HH_SHORT, {t.days, t.hours});
  return FormatWhole(TIME_FORMAT_HH_MM_SS, {t.hours, t.minutes, t.seconds});
}

std::string Extension::ToAllHourTimeString(double totalSec) {
  const TimeParts t = Split(totalSec);
  return To2DigitNumber(t.totalHours) + ":" + To2DigitNumber(t.minutes) + ":" + To2DigitNumber(t.seconds);
}

std::string Extension::ToFullDateTimeString(double num) {
  static constexpr const char* kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  static constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                            "July",    "August",   "September", "October", "November", "December"};
  const DateTime d = DateFromMs(num);
  char buf[96];
  std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d", kDays[d.DayOfWeek()], d.Day(),
                kMonths[d.Month() - 1], d.Year(), d.Hour(), d.Minute(), d.Second());
  return buf;
}

DateTime Extension::JavaTimeStampToDateTime(double ms) {
  if (std::isnan(ms)) ms = 0;
  constexpr double kMinMs = -static_cast<double>(DateTime::UnixEpochTicks / DateTime::TicksPerMillisecond);
  constexpr double kMaxMs =
      static_cast<double>((DateTime::MaxTicks - DateTime::UnixEpochTicks) / DateTime::TicksPerMillisecond);
  return DateTime::FromUnixMilliseconds(std::clamp(ms, kMinMs, kMaxMs), DateTimeKind::Utc);
}

double Extension::ToJavaTimeStamp(DateTime date) {
  return static_cast<double>(date.Ticks() - DateTime::UnixEpochTicks) / DateTime::TicksPerMillisecond;
}

DateTime Extension::TimeStampToDateTime(int64_t seconds) {
  constexpr int64_t kMin = -DateTime::UnixEpochTicks / DateTime::TicksPerSecond;
  constexpr int64_t kMax = (DateTime::MaxTicks - DateTime::UnixEpochTicks) / DateTime::TicksPerSecond;
  const int64_t s = std::clamp(seconds, kMin, kMax);
  return DateTime(DateTime::UnixEpochTicks + s * DateTime::TicksPerSecond, DateTimeKind::Utc);
}

int32_t Extension::DeltaDay(double newTimestamp, double oldTimestamp) {
  const int64_t newDay = DateFromMs(newTimestamp).Ticks() / DateTime::TicksPerDay;
  const int64_t oldDay = DateFromMs(oldTimestamp).Ticks() / DateTime::TicksPerDay;
  return static_cast<int32_t>(newDay - oldDay);
}

double Extension::DeltaSecondToNextDay(double timestamp) {
  const DateTime d = DateFromMs(timestamp);
  return DateTime::SecondsBetween(d.Date().AddDays(1), d);
}

double Extension::DeltaSecondToNextDayinTime(double timestamp, int hours, int minutes) {
  const DateTime d = DateFromMs(timestamp);
  return DateTime::SecondsBetween(d.Date().AddDays(1).AddHours(hours).AddMinutes(minutes), d);
}

int Extension::ToDayOfWeek(double timestamp) { return DateFromMs(timestamp).DayOfWeek() + 1; }

int32_t Extension::ToInt(Color color) {
  // Channels outside [0, 1] spill into their neighbours, as the packed form always has; all in uint32.
  const auto channel = [](float c) -> uint32_t {
    const double scaled = Algorithm::RoundToEven(static_cast<double>(c * 255.0f));
    if (std::isnan(scaled)) return 0;
    const double bounded = std::clamp(scaled, -2147483648.0, 2147483647.0);
    return static_cast<uint32_t>(static_cast<int64_t>(bounded));
  };
  const uint32_t packed =
      (channel(color.a) << 24) + (channel(color.r) << 16) + (channel(color.g) << 8) + channel(color.b);
  return static_cast<int32_t>(packed);
}

Color Extension::ToColor(int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  return {static_cast<float>((bits >> 16) & 0xFFu) / 255.0f, static_cast<float>((bits >> 8) & 0xFFu) / 255.0f,
          static_cast<float>(bits & 0xFFu) / 255.0f, static_cast<float>(bits >> 24) / 255.0f};
}

std::string Extension::sha256(std::string_view src) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(src.data(), src.size(), digest, &size, EVP_sha256(), nullptr) != 1) {
    Console::LogError("Extension.sha256: digest failed");
    return {};
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (unsigned int i = 0; i < size; ++i) {
    out += kHex[digest[i] >> 4];
    out += kHex[digest[i] & 0xF];
  }
  return out;
}

std::string Extension::base64(std::string_view src) {
  // EVP_EncodeBlock takes an int length, so long texts go through in whole 3-byte groups.
  constexpr size_t kChunk = 3 * 1024 * 1024;
  std::string out;
  out.reserve((src.size() + 2) / 3 * 4);
  std::vector<unsigned char> buffer;
  for (size_t pos = 0; pos < src.size(); pos += kChunk) {
    const size_t n = std::min(kChunk, src.size() - pos);
    buffer.resize((n + 2) / 3 * 4 + 1);
    const int written =
        EVP_EncodeBlock(buffer.data(), reinterpret_cast<const unsigned char*>(src.data() + pos), static_cast<int>(n));
    out.append(reinterpret_cast<const char*>(buffer.data()), static_cast<size_t>(written));
  }
  return out;
}

bool Extension::isVisible(Vec3 position) {
  Camera* cam = Camera::main();
  if (!cam) return false;
  Vec3 v = cam->WorldToViewportPoint(position);
  return v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1 && v.z > 0;
}
