// Calendar dates in the game's stored form: 100-nanosecond ticks since 0001-01-01 00:00:00 plus a kind
// (unspecified, UTC, local). Local times convert through the device's current time zone.
#pragma once

#include <cstdint>
#include <string>

enum class DateTimeKind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

class DateTime {
 public:
  static constexpr int64_t TicksPerMillisecond = 10'000;
  static constexpr int64_t TicksPerSecond = 10'000'000;
  static constexpr int64_t TicksPerMinute = TicksPerSecond * 60;
  static constexpr int64_t TicksPerHour = TicksPerMinute * 60;
  static constexpr int64_t TicksPerDay = TicksPerHour * 24;
  // Ticks of 1970-01-01 00:00:00.
  static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;
  static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999

  constexpr DateTime() = default;
  constexpr DateTime(int64_t ticks_, DateTimeKind kind_) : ticks(ticks_), kind(kind_) {}
  // From calendar fields (month 1-12, day 1-31); out-of-range fields are clamped.
  static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                            DateTimeKind kind = DateTimeKind::Unspecified);
  static DateTime FromUnixMilliseconds(double ms, DateTimeKind kind = DateTimeKind::Utc);
  // The system wall clock (not cheat-resistant: game code takes "now" from the clock service).
  static DateTime SystemUtcNow();

  int64_t Ticks() const { return ticks; }
  DateTimeKind Kind() const { return kind; }

  // The stored 64-bit form: kind in the top two bits, ticks below. A local time packs its UTC ticks.
  int64_t ToBinary() const;
  static DateTime FromBinary(int64_t packed);

  DateTime ToUniversalTime() const;  // local → UTC; UTC and unspecified keep their ticks
  DateTime ToLocalTime() const;      // UTC and unspecified → local

  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const { return static_cast<int>((ticks / TicksPerHour) % 24); }
  int Minute() const { return static_cast<int>((ticks / TicksPerMinute) % 60); }
  int Second() const { return static_cast<int>((ticks / TicksPerSecond) % 60); }
  int Millisecond() const { return static_cast<int>((ticks / TicksPerMillisecond) % 1000); }
  // 0 = Sunday … 6 = Saturday.
  int DayOfWeek() const { return static_cast<int>((ticks / TicksPerDay + 1) % 7); }
  // Midnight at the start of this date, same kind.
  DateTime Date() const { return {ticks - ticks % TicksPerDay, kind}; }

  DateTime AddTicks(int64_t t) const;
  DateTime AddSeconds(double s) const;  // NaN adds nothing; huge amounts saturate like AddTicks
  DateTime AddMinutes(double m) const { return AddSeconds(m * 60); }
  DateTime AddHours(double h) const { return AddSeconds(h * 3600); }
  DateTime AddDays(double d) const { return AddSeconds(d * 86400); }

  // Difference in seconds between two dates' tick counts (kinds are not converted, as the stored form expects).
  static double SecondsBetween(DateTime later, DateTime earlier) {
    return static_cast<double>(later.ticks - earlier.ticks) / TicksPerSecond;
  }

  // "yyyy-MM-dd HH:mm:ss".
  std::string ToString() const;

  bool operator==(const DateTime& o) const { return ticks == o.ticks; }
  auto operator<=>(const DateTime& o) const { return ticks <=> o.ticks; }

 private:
  int64_t ticks = 0;
  DateTimeKind kind = DateTimeKind::Unspecified;
};
