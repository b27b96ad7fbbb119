/*
 * Converts between tick counts and calendar fields, Unix time, local time and the packed 64-bit
 * form. Building a date goes through DaysFromCivil and reading one through CivilFromDays; the two
 * are inverses and must change together, as must ToBinary and FromBinary. Time zone shifts,
 * unpacking and AddTicks hold dates between 0 and MaxTicks. Local conversions ask the system for
 * the offset at a UTC instant, so they follow the device's time zone.
 */
#include "platform/clock/DateTime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>

namespace {
// Days from 0001-01-01 to the given civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // The year is counted from March, so January and February belong to the year before and the leap
  // day falls at its very end, where it shifts no other month.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day of that year from 0: 1 March gives (153 * 0 + 2) / 5 + 0 = 0, and 1 January, ten months
  // on, gives 1532 / 5 = 306.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const int64_t daysFrom1970 = era * 146097 + static_cast<int64_t>(doe) - 719468;
  return daysFrom1970 + 719162;  // 0001-01-01 is 719162 days before 1970-01-01
}

void CivilFromDays(int64_t daysFrom0001, int& year, int& month, int& day) {
  int64_t z = daysFrom0001 - 719162 + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out before dividing by 365: the last day of an era, 146096, becomes 146096
  // - 100 + 4 - 1 = 145999 and gives year 399, where a plain division would give 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  year = static_cast<int>(y + (m <= 2));
  month = static_cast<int>(m);
  day = static_cast<int>(d);
}

// Offset of local time from UTC, in seconds, at the given UTC instant.
int64_t LocalOffsetAtUtc(int64_t utcTicks) {
  time_t t = static_cast<time_t>((utcTicks - DateTime::UnixEpochTicks) / DateTime::TicksPerSecond);
  struct tm local {};
  localtime_r(&t, &local);
  return local.tm_gmtoff;
}

// Converting a double outside int64's range is undefined, so amounts are clamped first (the calendar is far
// smaller than the clamp, and AddTicks saturates at its ends).
int64_t TicksFromDouble(double ticks) {
  if (std::isnan(ticks)) return 0;
  constexpr double limit = 4.0e18;
  return static_cast<int64_t>(std::clamp(ticks, -limit, limit));
}
}  // namespace

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind) {
  year = std::clamp(year, 1, 9999);
  month = std::clamp(month, 1, 12);
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  int monthDays = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
  // Needs the clamped year and month: 31 February becomes the 29th in 2024 and the 28th in 2023.
  day = std::clamp(day, 1, monthDays);
  hour = std::clamp(hour, 0, 23);
  minute = std::clamp(minute, 0, 59);
  second = std::clamp(second, 0, 59);
  int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  int64_t t = days * TicksPerDay + hour * TicksPerHour + minute * TicksPerMinute + second * TicksPerSecond;
  return {t, kind};
}

DateTime DateTime::FromUnixMilliseconds(double ms, DateTimeKind kind) {
  return DateTime(UnixEpochTicks, kind).AddTicks(TicksFromDouble(ms * TicksPerMillisecond));
}

DateTime DateTime::SystemUtcNow() {
  auto now = std::chrono::system_clock::now().time_since_epoch();
  int64_t us = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
  return {UnixEpochTicks + us * 10, DateTimeKind::Utc};
}

int64_t DateTime::ToBinary() const {
  int64_t t = kind == DateTimeKind::Local ? ToUniversalTime().ticks : ticks;
  // MaxTicks is below 2^62, so the mask cuts nothing from a date in range and the kind's two bits
  // stay free.
  uint64_t packed = (static_cast<uint64_t>(kind) << 62) | (static_cast<uint64_t>(t) & 0x3FFFFFFFFFFFFFFFull);
  return static_cast<int64_t>(packed);
}

DateTime DateTime::FromBinary(int64_t packedSigned) {
  uint64_t packed = static_cast<uint64_t>(packedSigned);
  auto k = static_cast<DateTimeKind>((packed >> 62) & 3u);
  int64_t t = static_cast<int64_t>(packed & 0x3FFFFFFFFFFFFFFFull);
  t = std::clamp<int64_t>(t, 0, MaxTicks);
  if (k == DateTimeKind::Local) return DateTime(t, DateTimeKind::Utc).ToLocalTime();
  if (k != DateTimeKind::Utc) k = DateTimeKind::Unspecified;
  return {t, k};
}

DateTime DateTime::ToUniversalTime() const {
  if (kind != DateTimeKind::Local) return {ticks, DateTimeKind::Utc};
  // The offset is looked up at the guessed instant, then once more at the corrected one (DST edges).
  int64_t guess = ticks - LocalOffsetAtUtc(ticks) * TicksPerSecond;
  // Say clocks go from UTC+1 to UTC+2 at 01:00 UTC: local 01:30 that day first reads +2 and
  // guesses 23:30, where the offset is +1, so the result is 00:30 UTC.
  int64_t utc = ticks - LocalOffsetAtUtc(guess) * TicksPerSecond;
  return {std::clamp<int64_t>(utc, 0, MaxTicks), DateTimeKind::Utc};
}

DateTime DateTime::ToLocalTime() const {
  if (kind == DateTimeKind::Local) return *this;
  int64_t local = ticks + LocalOffsetAtUtc(ticks) * TicksPerSecond;
  return {std::clamp<int64_t>(local, 0, MaxTicks), DateTimeKind::Local};
}

int DateTime::Year() const {
  int y, m, d;
  CivilFromDays(ticks / TicksPerDay, y, m, d);
  return y;
}
int DateTime::Month() const {
  int y, m, d;
  CivilFromDays(ticks / TicksPerDay, y, m, d);
  return m;
}
int DateTime::Day() const {
  int y, m, d;
  CivilFromDays(ticks / TicksPerDay, y, m, d);
  return d;
}

DateTime DateTime::AddTicks(int64_t t) const {
  // Saturate at the calendar's ends instead of overflowing.
  int64_t r = ticks;
  // Compares against the room left, since r + t itself could overflow; INT64_MIN is tested before
  // -t, because it has no positive counterpart.
  if (t > 0 && r > MaxTicks - t)
    r = MaxTicks;
  else if (t < 0 && (t == INT64_MIN || r < -t))
    r = 0;
  else
    r += t;
  return {r, kind};
}

DateTime DateTime::AddSeconds(double s) const { return AddTicks(TicksFromDouble(s * TicksPerSecond)); }

std::string DateTime::ToString() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", Year(), Month(), Day(), Hour(), Minute(), Second());
  return buf;
}
