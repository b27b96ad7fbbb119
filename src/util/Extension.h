// Formatting and conversion helpers shared by the game's screens and services: number and time texts,
// millisecond timestamps, colour packing, SHA-256 / Base64 of texts.
//
// Culture: every text is produced in one fixed culture, the invariant one, whatever the device's locale —
// numbers group thousands with "," and use no decimals ("1,234,567"), and dates are English with the
// invariant long patterns "dddd, dd MMMM yyyy" and "HH:mm:ss" ("Wednesday, 23 December 2026 09:21:11").
// A fixed culture keeps the layouts that screens were designed around and makes the texts testable.
//
// Time texts take a number of seconds; fractions are dropped and a negative count (a countdown that has
// already passed) shows as zero.
//
// Timestamps are doubles counting milliseconds since 1970-01-01 00:00 UTC; the reading operations treat
// them as UTC, ToJavaTimeStamp does not convert a date's zone (a local date gives local wall-clock ms).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Console.h"
#include "platform/base/Math.h"
#include "platform/clock/DateTime.h"

class Extension {
 public:
  // Layouts of the texts below ({n:D} a whole number, {n:D2} one padded to two digits); FormatWhole fills them.
  static constexpr std::string_view NUMBER_FORMAT = "N0";
  static constexpr std::string_view NUMBER_FORMAT_THOUSAND = "0K";
  static constexpr std::string_view NUMBER_FORMAT_MILLION = "0M";
  static constexpr std::string_view TIME_FORMAT_MM_SS = "{0:D2}:{1:D2}";
  static constexpr std::string_view TIME_FORMAT_HH_MM_SS = "{0:D}:{1:D2}:{2:D2}";
  static constexpr std::string_view TIME_FORMAT_DD_HH_MM = "{0:D}:{1:D2}:{2:D2}";
  static constexpr std::string_view TIME_FORMAT_DD_HH_MM_SS = "{0:D}days {1:D2}:{2:D2}:{3:D2}";
  static constexpr std::string_view TIME_FORMAT_DD_HH_MM_SS_SHORT = "{0:D}d {1:D2}:{2:D2}:{3:D2}";
  static constexpr std::string_view TIME_FORMAT_DD_HH_MM_SHORT = "{0:D}d {1:D2}:{2:D2}";
  static constexpr std::string_view TIME_FORMAT_DD_HH_SHORT = "{0:D}d {1:D2}h";

  // Fills {n}, {n:D} and {n:Dk} (at least k digits, sign first) with values[n]; "{{" and "}}" are braces.
  // A malformed or out-of-range placeholder logs an error and is copied as written.
  static std::string FormatWhole(std::string_view layout, std::initializer_list<int64_t> values);

  // ---- number texts -------------------------------------------------------------------------------------

  // Grouped thousands, no decimals ("1,234,567"); fractions round half away from zero.
  static std::string ToFullNumberString(float num) { return ToFullNumberString(static_cast<double>(num)); }
  static std::string ToFullNumberString(double num);
  static std::string ToFullNumberString(int32_t num) { return ToFullNumberString(static_cast<int64_t>(num)); }
  static std::string ToFullNumberString(int64_t num);

  // Below 100,000 the full text; from 100,000 thousands ("151K"); from 1,000,000 millions ("3M").
  // Float/double round the quotient half away from zero; integers truncate it (150,700 → "150K").
  static std::string ToShortNumberString(float num) { return ToShortNumberString(static_cast<double>(num)); }
  static std::string ToShortNumberString(double num);
  static std::string ToShortNumberString(int32_t num) { return ToShortNumberString(static_cast<int64_t>(num)); }
  static std::string ToShortNumberString(int64_t num);

  // "07", "00", "12"; a negative number keeps its sign before two digits ("-05").
  static std::string To2DigitNumber(int64_t num);
  // "1,2,3".
  static std::string ListIntToString(const std::vector<int32_t>& list);

  // ---- time texts (argument: seconds) -------------------------------------------------------------------

  // "mm:ss" (hours and days dropped).
  static std::string ToShortTimeString(double num);
  // "h:mm:ss" (days dropped).
  static std::string ToFullTimeString(double num);
  // "d:hh:mm" (days, hours, minutes).
  static std::string ToFullTimeStringWithDay(double num);
  // "Xd hh:mm:ss".
  static std::string ToFullTimeStringWithDaySecond(double num);
  // "Xd hh:mm:ss" from one day on, else "h:mm:ss".
  static std::string ToFullAdaptiveTimeString(double totalSec);
  // "Xd hhh" from one day on, else "h:mm:ss".
  static std::string ToShortAdaptiveTimeString(double totalSec);
  // Total hours (not limited to 23), minutes, seconds, each at least two digits: "100:00:00".
  static std::string ToAllHourTimeString(double totalSec);
  // A millisecond timestamp as "Wednesday, 23 December 2026 09:21:11" (the timestamp read as UTC).
  static std::string ToFullDateTimeString(double num);

  // ---- timestamps (milliseconds since 1970-01-01 UTC, as double) ----------------------------------------

  // UTC date; out-of-calendar values clamp to its ends, NaN gives the epoch.
  static DateTime JavaTimeStampToDateTime(double ms);
  // The date's tick count minus the epoch, in ms, without converting the date's zone.
  static double ToJavaTimeStamp(DateTime date);
  // UTC date from whole seconds since the epoch.
  static DateTime TimeStampToDateTime(int64_t seconds);
  static double AddMinutes(double ms, double minutes) { return ms + minutes * 60'000.0; }
  // Differences in fractional seconds / minutes / hours, negative when newTimestamp is earlier.
  static double DeltaSecond(double newTimestamp, double oldTimestamp) { return (newTimestamp - oldTimestamp) / 1e3; }
  static double DeltaMinute(double newTimestamp, double oldTimestamp) { return (newTimestamp - oldTimestamp) / 6e4; }
  static double DeltaHour(double newTimestamp, double oldTimestamp) { return (newTimestamp - oldTimestamp) / 3.6e6; }
  // Calendar days between the two dates, times of day ignored (23:59 → 00:01 is one day).
  static int32_t DeltaDay(double newTimestamp, double oldTimestamp);
  // Seconds from the timestamp to the next midnight.
  static double DeltaSecondToNextDay(double timestamp);
  // Seconds from the timestamp to hours:minutes on the next day.
  static double DeltaSecondToNextDayinTime(double timestamp, int hours, int minutes);
  // 1 = Sunday … 7 = Saturday.
  static int ToDayOfWeek(double timestamp);

  // ---- other --------------------------------------------------------------------------------------------

  // `length` elements copied from `index`; a range past the end logs an error and is cut to the data.
  template <class T>
  static std::vector<T> SubArray(const std::vector<T>& data, size_t index, size_t length) {
    if (index > data.size() || length > data.size() - index) {
      Console::LogError("Extension.SubArray: range outside the data");
      if (index > data.size()) index = data.size();
      length = std::min(length, data.size() - index);
    }
    return std::vector<T>(data.begin() + static_cast<std::ptrdiff_t>(index),
                          data.begin() + static_cast<std::ptrdiff_t>(index + length));
  }

  // Whether there is no object (raw or smart pointer).
  template <class P>
  static bool IsNull(const P& go) {
    return go == nullptr;
  }

  // alpha·2^24 + red·2^16 + green·2^8 + blue, channels ×255 rounded half to even, wrapping in 32 bits
  // (opaque colours are negative).
  static int32_t ToInt(Color color);
  // Channels from bits 16–23 (red), 8–15 (green), 0–7 (blue), 24–31 (alpha), each / 255.
  static Color ToColor(int32_t value);

  // Whether Google Play services can be used; always true off Android.
  static bool IsPlayServicesAvailable() { return true; }

  // SHA-256 of the text's bytes as 64 lower-case hex digits.
  static std::string sha256(std::string_view src);
  // Standard Base64 (with padding) of the text's bytes.
  static std::string base64(std::string_view src);

  // Whether a world point falls inside the main camera's view: viewport x and y strictly between 0 and 1
  // and in front of the camera. False without a camera.
  static bool isVisible(Vec3 position);
};
