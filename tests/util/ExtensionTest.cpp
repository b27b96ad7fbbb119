// Number and time texts, timestamps, colour packing and digests of Extension.
#include "util/Extension.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/base/Console.h"

namespace {

// Pins the exact results of the helpers in Extension: number and time texts, timestamp arithmetic,
// colour packing, digests and array slices. Most checks are direct calls with literal expected
// values, picked at the edges where rounding, clamping or a change of format happens. Timestamps
// are milliseconds since the epoch held in a double, and the Ms helper builds them from UTC
// calendar parts. Where bad input must be reported, a Console::Capture is opened just before the
// call and its entries are counted by tag.
TEST(ExtensionNumberTest, ShortNumberString) {
  EXPECT_EQ(Extension::ToShortNumberString(99'999), "99,999");
  EXPECT_EQ(Extension::ToShortNumberString(99'999.0f), "99,999");
  EXPECT_EQ(Extension::ToShortNumberString(123'456.0f), "123K");
  // A floating-point amount rounds its quotient, so 150.7 becomes 151. The integer call below
  // divides without rounding and gives 150.
  EXPECT_EQ(Extension::ToShortNumberString(150'700.0f), "151K");
  EXPECT_EQ(Extension::ToShortNumberString(150'700.0), "151K");
  EXPECT_EQ(Extension::ToShortNumberString(150'700), "150K");
  EXPECT_EQ(Extension::ToShortNumberString(2'600'000.0f), "3M");
  EXPECT_EQ(Extension::ToShortNumberString(2'600'000), "2M");
  // The shortened form starts at exactly 100,000; 99,999 above is still written in full.
  EXPECT_EQ(Extension::ToShortNumberString(100'000), "100K");
  // Just under a million the thousands quotient rounds up; the tiers do not re-check (kept as designed).
  EXPECT_EQ(Extension::ToShortNumberString(999'999.0), "1000K");
  // M is the last tier, so five billion is written as 5,000 millions, without a thousands
  // separator.
  EXPECT_EQ(Extension::ToShortNumberString(int64_t{5'000'000'000}), "5000M");
  // A negative amount stays in full at a size where a positive one would read 1M.
  EXPECT_EQ(Extension::ToShortNumberString(-1'234'567), "-1,234,567");
}

TEST(ExtensionNumberTest, FullNumberString) {
  struct Case {
    double num;
    const char* text;
  };
  // Halves round away from zero: 2.5 gives 3, -2.5 gives -3 and 1234.5 gives 1,235. The -0.4 case
  // rounds to zero and must lose its sign.
  const Case cases[] = {
      {0, "0"},   {999, "999"}, {1000, "1,000"}, {1'234'567, "1,234,567"},       {-1000, "-1,000"}, {1234.5, "1,235"},
      {2.5, "3"}, {-2.5, "-3"}, {-0.4, "0"},     {1e15, "1,000,000,000,000,000"}};
  for (const Case& c : cases) EXPECT_EQ(Extension::ToFullNumberString(c.num), c.text) << c.num;
  // The lowest 32-bit value has no positive counterpart in 32 bits, so its digits cannot be had by
  // negating it in its own type.
  EXPECT_EQ(Extension::ToFullNumberString(INT32_MIN), "-2,147,483,648");
  EXPECT_EQ(Extension::ToFullNumberString(INT64_MAX), "9,223,372,036,854,775,807");
  EXPECT_EQ(Extension::ToFullNumberString(100'000), "100,000");
}

TEST(ExtensionNumberTest, TwoDigitsAndLists) {
  EXPECT_EQ(Extension::To2DigitNumber(7), "07");
  EXPECT_EQ(Extension::To2DigitNumber(0), "00");
  EXPECT_EQ(Extension::To2DigitNumber(10), "10");
  EXPECT_EQ(Extension::To2DigitNumber(123), "123");
  // The sign does not count towards the two digits: the 5 is padded first and the minus goes in
  // front.
  EXPECT_EQ(Extension::To2DigitNumber(-5), "-05");
  EXPECT_EQ(Extension::To2DigitNumber(INT64_MIN), "-9223372036854775808");
  EXPECT_EQ(Extension::ListIntToString({}), "");
  EXPECT_EQ(Extension::ListIntToString({1, -2, 30}), "1,-2,30");
}

TEST(ExtensionTimeTest, TimeTexts) {
  const double h1m2s5 = 3600 + 120 + 5;
  const double d1h2m3s4 = 86400 + 7200 + 180 + 4;
  // 3,725 seconds are 1 h 2 min 5 s; this form drops the hour and shows what is left.
  EXPECT_EQ(Extension::ToShortTimeString(h1m2s5), "02:05");
  EXPECT_EQ(Extension::ToFullTimeString(h1m2s5), "1:02:05");
  // The whole day is dropped here: 93,784 seconds show just the 2:03:04 beyond it.
  EXPECT_EQ(Extension::ToFullTimeString(d1h2m3s4), "2:03:04");
  // The fields are day, hour and minute; the 4 seconds are left out.
  EXPECT_EQ(Extension::ToFullTimeStringWithDay(d1h2m3s4), "1:02:03");
  EXPECT_EQ(Extension::ToFullTimeStringWithDaySecond(d1h2m3s4), "1d 02:03:04");
  EXPECT_EQ(Extension::ToFullTimeStringWithDaySecond(59), "0d 00:00:59");
  EXPECT_EQ(Extension::ToFullAdaptiveTimeString(d1h2m3s4), "1d 02:03:04");
  // One second short of a day, so the adaptive text still has no day part.
  EXPECT_EQ(Extension::ToFullAdaptiveTimeString(86399), "23:59:59");
  EXPECT_EQ(Extension::ToShortAdaptiveTimeString(d1h2m3s4), "1d 02h");
  EXPECT_EQ(Extension::ToShortAdaptiveTimeString(h1m2s5), "1:02:05");
  // Hours are not folded into days: 360,000 seconds stay 100 hours.
  EXPECT_EQ(Extension::ToAllHourTimeString(100 * 3600), "100:00:00");
  EXPECT_EQ(Extension::ToAllHourTimeString(h1m2s5), "01:02:05");
}

TEST(ExtensionTimeTest, FractionsDropAndNegativeOrNaNShowZero) {
  // The fraction is cut off; rounding 59.9 would show 01:00.
  EXPECT_EQ(Extension::ToShortTimeString(59.9), "00:59");
  EXPECT_EQ(Extension::ToShortTimeString(-30), "00:00");
  EXPECT_EQ(Extension::ToFullAdaptiveTimeString(-90000), "0:00:00");
  EXPECT_EQ(Extension::ToAllHourTimeString(-1), "00:00:00");
  EXPECT_EQ(Extension::ToAllHourTimeString(std::nan("")), "00:00:00");
  // 1e19 is already above the largest int64_t, about 9.22e18, so both amounts must end in the same
  // text.
  EXPECT_EQ(Extension::ToShortAdaptiveTimeString(1e300), Extension::ToShortAdaptiveTimeString(1e19));
}

TEST(ExtensionTimeTest, FormatWhole) {
  EXPECT_EQ(Extension::FormatWhole(Extension::TIME_FORMAT_DD_HH_MM_SS, {3, 4, 5, 6}), "3days 04:05:06");
  // Arguments may repeat and come in any order. The -8 is written first, D3 pads the 7 to 007, and
  // the other hyphens come from the pattern.
  EXPECT_EQ(Extension::FormatWhole("{1}-{0:D3}-{0:d}", {7, -8}), "-8-007-7");
  // Doubled braces stand for literal ones, so this reads as an opening brace, the argument and a
  // closing brace.
  EXPECT_EQ(Extension::FormatWhole("{{{0}}}", {1}), "{1}");

  Console::Capture capture;
  // Three faults in one pattern: index 2 with a single argument, the format X2, and a brace that
  // is not closed. Each stays in the text as written and logs one entry, hence the count of 3.
  EXPECT_EQ(Extension::FormatWhole("a{2}b{0:X2}c{0", {1}), "a{2}b{0:X2}c{0");
  EXPECT_EQ(capture.Count("Extension.FormatWhole"), 3);
}

// Milliseconds since the epoch of a UTC calendar time.
double Ms(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return Extension::ToJavaTimeStamp(DateTime::FromParts(y, mo, d, h, mi, s, DateTimeKind::Utc));
}

TEST(ExtensionTimestampTest, FullDateTimeString) {
  EXPECT_EQ(Extension::ToFullDateTimeString(Ms(2026, 12, 23, 9, 21, 11)), "Wednesday, 23 December 2026 09:21:11");
  // The extra 999 milliseconds must not push the text on to the next second.
  EXPECT_EQ(Extension::ToFullDateTimeString(Ms(2027, 9, 5, 23, 0, 7) + 999), "Sunday, 05 September 2027 23:00:07");
  EXPECT_EQ(Extension::ToFullDateTimeString(0), "Thursday, 01 January 1970 00:00:00");
}

TEST(ExtensionTimestampTest, Conversions) {
  const DateTime epoch = Extension::JavaTimeStampToDateTime(0);
  EXPECT_EQ(epoch.Ticks(), DateTime::UnixEpochTicks);
  EXPECT_EQ(epoch.Kind(), DateTimeKind::Utc);
  // A tick is 100 ns, so there are 10,000 in a millisecond: 1,500.5 ms is 15,005,000 ticks.
  EXPECT_EQ(Extension::JavaTimeStampToDateTime(1'500.5).Ticks(), DateTime::UnixEpochTicks + 15'005'000);
  EXPECT_DOUBLE_EQ(Extension::ToJavaTimeStamp(Extension::JavaTimeStampToDateTime(1.7e12)), 1.7e12);

  // A local date's wall clock is taken as it is.
  const DateTime local = DateTime::FromParts(2001, 2, 3, 4, 5, 6, DateTimeKind::Local);
  EXPECT_DOUBLE_EQ(Extension::ToJavaTimeStamp(local), Ms(2001, 2, 3, 4, 5, 6));

  // This conversion takes whole seconds, not milliseconds: 86,400 of them is one day.
  EXPECT_EQ(Extension::TimeStampToDateTime(86'400), DateTime::FromParts(1970, 1, 2, 0, 0, 0));
  EXPECT_DOUBLE_EQ(Extension::AddMinutes(1000, 1.5), 91'000);

  // Out of the calendar or NaN: clamped, never undefined.
  EXPECT_EQ(Extension::JavaTimeStampToDateTime(1e300).Year(), 9999);
  EXPECT_EQ(Extension::JavaTimeStampToDateTime(-1e300).Ticks(), 0);
  EXPECT_EQ(Extension::JavaTimeStampToDateTime(std::nan("")).Ticks(), DateTime::UnixEpochTicks);
  EXPECT_EQ(Extension::TimeStampToDateTime(INT64_MAX).Year(), 9999);
  EXPECT_EQ(Extension::TimeStampToDateTime(INT64_MIN).Ticks(), 0);
}

TEST(ExtensionTimestampTest, Deltas) {
  const double a = Ms(2026, 3, 1, 23, 59, 0), b = Ms(2026, 3, 2, 0, 1, 30);
  // The result is the first argument minus the second, so swapping them flips the sign.
  EXPECT_DOUBLE_EQ(Extension::DeltaSecond(b, a), 150);
  EXPECT_DOUBLE_EQ(Extension::DeltaMinute(a, b), -2.5);
  EXPECT_DOUBLE_EQ(Extension::DeltaHour(a + 5'400'000, a), 1.5);
  // Days are counted by calendar date, not by elapsed time: these two are 150 seconds apart but
  // lie on either side of midnight. Nearly 24 hours within one date, two lines below, count as 0.
  EXPECT_EQ(Extension::DeltaDay(b, a), 1);
  EXPECT_EQ(Extension::DeltaDay(a, b), -1);
  EXPECT_EQ(Extension::DeltaDay(Ms(2026, 3, 1, 23, 59, 59), Ms(2026, 3, 1)), 0);
  EXPECT_EQ(Extension::DeltaDay(Ms(2027, 3, 1), Ms(2026, 3, 1)), 365);

  EXPECT_DOUBLE_EQ(Extension::DeltaSecondToNextDay(Ms(2026, 2, 28, 23)), 3600);
  // At midnight exactly, the next day is a full 86,400 seconds away, not 0.
  EXPECT_DOUBLE_EQ(Extension::DeltaSecondToNextDay(Ms(2026, 2, 28)), 86400);
  // One hour to midnight plus 9 h 30 min into the next day gives 37,800 seconds.
  EXPECT_DOUBLE_EQ(Extension::DeltaSecondToNextDayinTime(Ms(2026, 2, 28, 23), 9, 30), 3600 + 9.5 * 3600);

  // Days are numbered from 1, starting with Sunday.
  EXPECT_EQ(Extension::ToDayOfWeek(Ms(2026, 12, 20)), 1);              // Sunday
  EXPECT_EQ(Extension::ToDayOfWeek(Ms(2026, 12, 23)), 4);              // Wednesday
  EXPECT_EQ(Extension::ToDayOfWeek(Ms(2026, 12, 26, 23, 59, 59)), 7);  // Saturday
}

TEST(ExtensionColorTest, PacksWithAlphaOnTop) {
  EXPECT_EQ(Extension::ToInt(Color(1, 0, 0, 1)), static_cast<int32_t>(0xFFFF0000u));
  EXPECT_LT(Extension::ToInt(Color(0, 0, 0, 1)), 0);
  EXPECT_EQ(Extension::ToInt(Color(0, 0, 0, 0)), 0);
  EXPECT_EQ(Extension::ToInt(Color::Hex(0x123456, 0)), 0x123456);
  EXPECT_EQ(Extension::ToInt(Color(0.5f, 0, 0, 0)), 128 << 16);  // 127.5 → 128
}

TEST(ExtensionColorTest, ChannelsRoundHalfToEven) {
  for (int k : {2, 3, 100, 101}) {
    const float c = (static_cast<float>(k) + 0.5f) / 255.0f;
    // Without an exact half after scaling, the case would test ordinary rounding and say nothing
    // about ties.
    ASSERT_EQ(c * 255.0f, static_cast<float>(k) + 0.5f) << "pick a channel value that scales to a half";
    // A tie goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    const int expected = k % 2 == 0 ? k : k + 1;
    EXPECT_EQ(Extension::ToInt(Color(0, 0, c, 0)), expected) << k;
  }
}

TEST(ExtensionColorTest, OutOfRangeChannelsWrapWithoutOverflow) {
  // Red 2.0 → 510, which spills one bit into alpha; alpha 2.0 → 510 wraps past 32 bits.
  EXPECT_EQ(Extension::ToInt(Color(2, 0, 0, 0)), 0x01FE0000);
  // 510 is 0x1FE; shifted up by 24 bits, just its low byte FE remains in the 32-bit result.
  EXPECT_EQ(Extension::ToInt(Color(0, 0, 0, 2)), static_cast<int32_t>(0xFE000000u));
  // Blue scales to -1, whose set bits run through all four channels.
  EXPECT_EQ(Extension::ToInt(Color(0, 0, -1.0f / 255.0f, 0)), -1);
  EXPECT_EQ(Extension::ToInt(Color(0, 0, std::nanf(""), 0)), 0);
}

TEST(ExtensionColorTest, IntRoundTrips) {
  // The values with the top bit set check that alpha is read as an unsigned byte, not as a
  // negative number.
  for (int32_t v : {0, 1, -1, 0x12345678, INT32_MIN, INT32_MAX, static_cast<int32_t>(0x80FF7F01u)}) {
    EXPECT_EQ(Extension::ToInt(Extension::ToColor(v)), v) << v;
  }
  const Color c = Extension::ToColor(static_cast<int32_t>(0xFF336699u));
  EXPECT_FLOAT_EQ(c.a, 1.0f);
  EXPECT_FLOAT_EQ(c.r, 0x33 / 255.0f);
  EXPECT_FLOAT_EQ(c.g, 0x66 / 255.0f);
  EXPECT_FLOAT_EQ(c.b, 0x99 / 255.0f);
}

TEST(ExtensionDigestTest, Sha256) {
  EXPECT_EQ(Extension::sha256(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Extension::sha256("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // 56 bytes: the length no longer fits the last block, so the padding spills into a second one.
  EXPECT_EQ(Extension::sha256("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  // A million 'a's: many whole blocks before the tail.
  EXPECT_EQ(Extension::sha256(std::string(1000000, 'a')),
            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(ExtensionDigestTest, Base64) {
  // Lengths 0 to 6 cover each kind of tail: one byte left over ends in two equals signs, two bytes
  // in one, and a full group of three in none.
  const std::pair<const char*, const char*> rfc4648[] = {{"", ""},
                                                         {"f", "Zg=="},
                                                         {"fo", "Zm8="},
                                                         {"foo", "Zm9v"},
                                                         {"foob", "Zm9vYg=="},
                                                         {"fooba", "Zm9vYmE="},
                                                         {"foobar", "Zm9vYmFy"}};
  for (const auto& [plain, encoded] : rfc4648) EXPECT_EQ(Extension::base64(plain), encoded) << plain;
  // The explicit length is needed because a plain C string would end at the zero byte.
  EXPECT_EQ(Extension::base64(std::string_view("\0\xff", 2)), "AP8=");
}

TEST(ExtensionDigestTest, Base64OfLongTextAcrossChunks) {
  // That is 1,048,576 groups of three and one byte more. Padding may appear just at the very end,
  // so a chunk boundary that split a group would show up in the middle.
  const std::string text(3 * 1024 * 1024 + 1, 'a');
  std::string expected;
  for (int i = 0; i < 1024 * 1024; ++i) expected += "YWFh";
  expected += "YQ==";
  EXPECT_EQ(Extension::base64(text), expected);
}

TEST(ExtensionTest, SubArray) {
  const std::vector<int> data{1, 2, 3, 4, 5};
  EXPECT_EQ(Extension::SubArray(data, 1, 3), (std::vector<int>{2, 3, 4}));
  EXPECT_TRUE(Extension::SubArray(data, 5, 0).empty());

  Console::Capture capture;
  // Just two elements remain from index 3, so the result is cut short and the call logged. The
  // start beyond the end below is the second logged entry.
  EXPECT_EQ(Extension::SubArray(data, 3, 10), (std::vector<int>{4, 5}));
  EXPECT_TRUE(Extension::SubArray(data, 9, 1).empty());
  EXPECT_EQ(capture.Count("Extension.SubArray"), 2);
}

}  // namespace
