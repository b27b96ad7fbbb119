// Writing and reading the round-trip date text.
#include "progress/RoundTripDate.h"

#include <cstdio>
#include <cstdlib>

namespace {
// Reads exactly `count` decimal digits starting at `at`; signs and spaces fail. The length is
// checked before any character is read, and `out` is set only on success.
bool Digits(std::string_view text, size_t at, size_t count, int& out) {
  if (at + count > text.size()) return false;
  int v = 0;
  for (size_t i = at; i < at + count; ++i) {
    char c = text[i];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  out = v;
  return true;
}

// Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must already be within 1 to 12, as it indexes the table.
int DaysIn(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return kDays[month - 1] + (month == 2 && IsLeap(year) ? 1 : 0);
}
}  // namespace

std::string FormatRoundTripDate(DateTime date) {
  char buf[48];
  // Ticks past the whole second, printed with leading zeros to seven digits: half a second gives
  // "5000000".
  const int64_t fraction = date.Ticks() % DateTime::TicksPerSecond;
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld", date.Year(), date.Month(), date.Day(),
                date.Hour(), date.Minute(), date.Second(), static_cast<long long>(fraction));
  std::string text = buf;
  if (date.Kind() == DateTimeKind::Utc) return text + "Z";
  if (date.Kind() == DateTimeKind::Local) {
    // Local minus UTC: 15:04 local at 14:04 UTC gives 60 minutes, written "+01:00".
    const int64_t offsetMinutes = (date.Ticks() - date.ToUniversalTime().Ticks()) / DateTime::TicksPerMinute;
    // The sign is printed separately, so hours and minutes are split from the positive value: -210
    // becomes "-03:30".
    const int64_t magnitude = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    std::snprintf(buf, sizeof buf, "%c%02lld:%02lld", offsetMinutes < 0 ? '-' : '+',
                  static_cast<long long>(magnitude / 60), static_cast<long long>(magnitude % 60));
    text += buf;
  }
  return text;
}

bool ParseRoundTripDate(std::string_view text, DateTime& out) {
  int year, month, day, hour, minute, second;
  // The length test comes before any fixed position is indexed; 19 characters reach to the end of
  // the seconds.
  if (!Digits(text, 0, 4, year) || text.size() < 19 || text[4] != '-' || !Digits(text, 5, 2, month) || text[7] != '-' ||
      !Digits(text, 8, 2, day) || text[10] != 'T' || !Digits(text, 11, 2, hour) || text[13] != ':' ||
      !Digits(text, 14, 2, minute) || text[16] != ':' || !Digits(text, 17, 2, second))
    return false;
  // The month is checked before DaysIn is called with it, so the order of these tests matters.
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysIn(year, month) || hour > 23 || minute > 59 ||
      second > 59)
    return false;
  size_t at = 19;
  int64_t fraction = 0;
  if (at < text.size() && text[at] == '.') {
    ++at;
    size_t digits = 0;
    // Takes at most seven digits. An eighth stays unread and is then rejected, being no zone mark.
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 7) {
      fraction = fraction * 10 + (text[at] - '0');
      ++at;
      ++digits;
    }
    if (digits == 0) return false;
    // Pads short fractions to ticks: ".5" reads as 5 and becomes 5000000.
    for (size_t d = digits; d < 7; ++d) fraction *= 10;
  }
  DateTime wall = DateTime::FromParts(year, month, day, hour, minute, second).AddTicks(fraction);
  if (at == text.size()) {
    // No zone in the text, so the time is kept as written and marked as having none.
    out = DateTime(wall.Ticks(), DateTimeKind::Unspecified);
    return true;
  }
  int64_t offsetMinutes = 0;
  if (text[at] == 'Z') {
    ++at;
  } else if (text[at] == '+' || text[at] == '-') {
    int oh, om;
    if (!Digits(text, at + 1, 2, oh) || at + 3 >= text.size() || text[at + 3] != ':' || !Digits(text, at + 4, 2, om) ||
        oh > 14 || om > 59)
      return false;
    offsetMinutes = (oh * 60 + om) * (text[at] == '-' ? -1 : 1);
    // Steps over the sign, two hour digits, the colon and two minute digits.
    at += 6;
  } else {
    return false;
  }
  if (at != text.size()) return false;
  // The offset is subtracted to reach UTC: 15:04 at "+01:00" is 14:04 UTC, which is then converted
  // to this device's zone.
  DateTime utc(wall.Ticks() - offsetMinutes * DateTime::TicksPerMinute, DateTimeKind::Utc);
  out = utc.ToLocalTime();
  return true;
}
