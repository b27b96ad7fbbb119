// Stored forms of the preference wrappers: bools, arrays and dates (packed decimal and JSON), in UTC and a
// non-UTC zone.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/base/Console.h"
#include "platform/base/GameContext.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "util/Prefs.h"

namespace {

// Pins the raw values that the preference wrappers leave in the store and how they read absent,
// malformed and out-of-range ones. The fixture points PlayerPrefs at its own in-memory store
// before each test, so a test can write through a wrapper and inspect the store, or plant a raw
// text and read it back. GoogleTest builds a new fixture for each test, so keys do not carry over.
// The date tests switch the process time zone, because local dates are converted to UTC when
// stored.
class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override { PlayerPrefs::SetStore(&store); }
  GameContext context;
  MemoryPrefStore store;
};

// Switches the process time zone for one test and restores the previous one.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) {
    // The text is copied because the later setenv may invalidate the pointer from getenv. An unset
    // TZ leaves previous empty, which tells the destructor to unset the variable again.
    if (const char* old = getenv("TZ")) previous = old;
    setenv("TZ", zone, 1);
    // Makes the C library take over the changed TZ; the destructor does the same after restoring
    // it.
    tzset();
  }
  ~ScopedTimeZone() {
    if (previous) {
      setenv("TZ", previous->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> previous;
};

TEST_F(PrefsTest, GetBooleanWritesItsDefaultWhenAbsent) {
  EXPECT_TRUE(SDKPrefs::GetBoolean("sound", true));
  ASSERT_TRUE(store.HasKey("sound"));
  // The fallback -1 differs from both stored forms, so it would give away a key that was not
  // written.
  EXPECT_EQ(store.GetInt("sound", -1), 1);
  // Once written, the stored value wins over a different default.
  EXPECT_TRUE(SDKPrefs::GetBoolean("sound", false));

  EXPECT_FALSE(MyPrefs::GetBoolean("music", false));
  EXPECT_EQ(store.GetInt("music", -1), 0);
}

TEST_F(PrefsTest, PrefsExtensionGetBoolLeavesAbsentKeyAlone) {
  EXPECT_TRUE(PrefsExtension::GetBool("vibrate", true));
  EXPECT_FALSE(store.HasKey("vibrate"));
  PrefsExtension::SetBool("vibrate", false);
  EXPECT_EQ(store.GetInt("vibrate", -1), 0);
  EXPECT_FALSE(PrefsExtension::GetBool("vibrate", true));
}

TEST_F(PrefsTest, BooleanIsTrueOnlyForStoredOne) {
  store.SetInt("flag", 2);
  // The key is present, so the default of true plays no part: 2 simply is not 1.
  EXPECT_FALSE(SDKPrefs::GetBoolean("flag", true));
  EXPECT_FALSE(PrefsExtension::GetBool("flag", true));
  SDKPrefs::SetBoolean("flag", true);
  EXPECT_EQ(store.GetInt("flag"), 1);
}

TEST_F(PrefsTest, BoolArrayStoredForm) {
  EXPECT_TRUE(SDKPrefs::GetBoolArray("absent").empty());

  SDKPrefs::SetBoolArray("chests", {true, false, true});
  // Each element is followed by a bar, the last one too.
  EXPECT_EQ(store.GetString("chests"), "True|False|True|");

  store.SetString("chests", "True|False|");
  EXPECT_EQ(SDKPrefs::GetBoolArray("chests"), (std::vector<bool>{true, false}));

  SDKPrefs::SetBoolArray("none", {});
  EXPECT_TRUE(SDKPrefs::GetBoolArray("none").empty());
}

TEST_F(PrefsTest, BoolArrayReadsTolerantlyAndKeepsPositions) {
  // A text missing its closing bar still keeps its last element; a bad piece reads as false.
  store.SetString("a", "True|False");
  EXPECT_EQ(SDKPrefs::GetBoolArray("a"), (std::vector<bool>{true, false}));

  Console::Capture capture;
  // Letter case is ignored. The bad piece keeps its slot as false, so the third element stays at
  // index 2.
  store.SetString("b", "true|maybe|TRUE|");
  EXPECT_EQ(SDKPrefs::GetBoolArray("b"), (std::vector<bool>{true, false, true}));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "maybe"));
}

TEST_F(PrefsTest, IntArrayStoredForm) {
  EXPECT_TRUE(SDKPrefs::GetIntArray("absent").empty());

  SDKPrefs::SetIntArray("stars", std::vector<int32_t>{3, -1, 2147483647});
  EXPECT_EQ(store.GetString("stars"), "3|-1|2147483647|");
  EXPECT_EQ(SDKPrefs::GetIntArray("stars"), (std::vector<int32_t>{3, -1, 2147483647}));
}

TEST_F(PrefsTest, IntArrayFromTextsAndBadPieces) {
  Console::Capture capture;
  // Blanks around a number are accepted. The last text is not a number and contains the separator
  // itself; storing 0 for it keeps the array at three pieces.
  SDKPrefs::SetIntArray("levels", std::vector<std::string>{"4", " 5 ", "x|y"});
  EXPECT_EQ(store.GetString("levels"), "4|5|0|");
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "x|y"));

  capture.Clear();
  // One piece is not a number and one is too large for 32 bits. Both read as 0 in place, and each
  // logs an entry.
  store.SetString("levels", "1|oops|99999999999|7|");
  EXPECT_EQ(SDKPrefs::GetIntArray("levels"), (std::vector<int32_t>{1, 0, 0, 7}));
  EXPECT_EQ(capture.Count("SDKPrefs.GetIntArray"), 2);
}

TEST_F(PrefsTest, DateTimeAbsentEmptyOrBadGivesDefault) {
  const DateTime fallback = DateTime::FromParts(2020, 5, 6, 7, 8, 9, DateTimeKind::Utc);
  EXPECT_EQ(SDKPrefs::GetDateTime("d", fallback), fallback);
  EXPECT_EQ(PrefsExtension::GetDateTime("d", fallback), fallback);

  store.SetString("d", "");
  EXPECT_EQ(SDKPrefs::GetDateTime("d", fallback), fallback);
  EXPECT_EQ(PrefsExtension::GetDateTime("d", fallback), fallback);

  Console::Capture capture;
  store.SetString("d", "12x");
  EXPECT_EQ(SDKPrefs::GetDateTime("d", fallback), fallback);
  EXPECT_EQ(PrefsExtension::GetDateTime("d", fallback), fallback);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "SDKPrefs.GetDateTime"));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "PrefsExtension.GetDateTime"));
}

// Writes a date through both stored forms and checks the texts and what reads back.
void ExpectDateRoundTrips(MemoryPrefStore& store, DateTime date) {
  const int64_t packed = date.ToBinary();
  SDKPrefs::SetDateTime("sdk", date);
  EXPECT_EQ(store.GetString("sdk"), std::to_string(packed));
  PrefsExtension::SetDateTime("ext", date);
  // The extension wraps the same packed number in a small JSON object, so the two stored forms are
  // not interchangeable.
  EXPECT_EQ(store.GetString("ext"), "{\"value\":" + std::to_string(packed) + "}");

  for (const DateTime back : {SDKPrefs::GetDateTime("sdk", {}), PrefsExtension::GetDateTime("ext", {})}) {
    EXPECT_EQ(back.Ticks(), date.Ticks());
    EXPECT_EQ(back.Kind(), date.Kind());
  }
}

TEST_F(PrefsTest, DatesRoundTripInEveryKind) {
  for (const char* zone : {"UTC", "Asia/Tokyo"}) {
    SCOPED_TRACE(zone);
    ScopedTimeZone tz(zone);
    for (DateTimeKind kind : {DateTimeKind::Unspecified, DateTimeKind::Utc, DateTimeKind::Local}) {
      // The added ticks are 123.4567 ms, so a form that kept just whole seconds or milliseconds
      // would fail the comparison.
      ExpectDateRoundTrips(store, DateTime::FromParts(2026, 12, 23, 9, 21, 11, kind).AddTicks(1234567));
    }
  }
}

TEST_F(PrefsTest, LocalDateIsStoredAsNegativeUtcTicks) {
  ScopedTimeZone tz("Asia/Tokyo");
  const DateTime local = DateTime::FromParts(2026, 1, 2, 3, 4, 5, DateTimeKind::Local);
  SDKPrefs::SetDateTime("d", local);
  const int64_t packed = std::stoll(store.GetString("d"));
  EXPECT_LT(packed, 0);
  // The low 62 bits hold the ticks; the two above them carry the kind and make the number negative
  // here.
  const auto utcTicks = static_cast<int64_t>(static_cast<uint64_t>(packed) & 0x3FFFFFFFFFFFFFFFull);
  // Tokyo is nine hours ahead of UTC: 03:04:05 on 2 January is stored as 18:04:05 on 1 January.
  EXPECT_EQ(utcTicks, local.Ticks() - 9 * DateTime::TicksPerHour);

  // Read back in another zone, the same instant shows that zone's wall clock.
  ScopedTimeZone utc("UTC");
  // The inner zone object is destroyed first, so Tokyo comes back briefly before the original zone
  // is restored.
  const DateTime back = SDKPrefs::GetDateTime("d", {});
  EXPECT_EQ(back.Kind(), DateTimeKind::Local);
  EXPECT_EQ(back.Ticks(), utcTicks);
}

TEST(JsonDateTimeTest, RejectsMalformedTexts) {
  const char* bad[] = {
      "",    "{}", "[1]", "{\"value\":\"1\"}", "{\"value\":1.5}", "{\"value\":18446744073709551615}", "{\"value\":1",
      "null"};
  for (const char* text : bad) {
    JsonDateTime out;
    // A marker value: a refused text must leave the output as it was.
    out.value = 42;
    EXPECT_FALSE(JsonDateTime::FromJson(text, out)) << text;
    EXPECT_EQ(out.value, 42) << text;
  }
  JsonDateTime out;
  // Spaces around the tokens are accepted, and so is the lowest 64-bit number.
  EXPECT_TRUE(JsonDateTime::FromJson(" { \"value\" : -9223372036854775808 } ", out));
  EXPECT_EQ(out.value, INT64_MIN);
}

TEST(JsonDateTimeTest, EmbedsInOtherJsonRecords) {
  const DateTime date = DateTime::FromParts(2030, 2, 3, 4, 5, 6, DateTimeKind::Utc);
  // Goes through the JSON library's own conversions, so a date can be a member of a larger record.
  nlohmann::json j = {{"claimed", JsonDateTime(date)}};
  EXPECT_EQ(j.dump(), "{\"claimed\":{\"value\":" + std::to_string(date.ToBinary()) + "}}");
  EXPECT_EQ(j.at("claimed").get<JsonDateTime>().ToDateTime(), date);
}

TEST(SerializableIntsTest, JsonFormKeepsValidEntries) {
  const SerializableInts ints{{1, -2, 3}};
  EXPECT_EQ(nlohmann::json(ints).dump(), "{\"Values\":[1,-2,3]}");

  Console::Capture capture;
  // The text and 4294967296, which is 2^32 and too large for int32_t, are dropped, not replaced by
  // 0. The -7 therefore moves up to index 1, unlike in the bar-separated arrays.
  const auto parsed = nlohmann::json::parse(R"({"Values":[5,"x",4294967296,-7]})").get<SerializableInts>();
  EXPECT_EQ(parsed.values, (std::vector<int32_t>{5, -7}));
  EXPECT_EQ(capture.Count("SerializableInts"), 2);

  // A missing member gives an empty list and logs an error.
  EXPECT_TRUE(nlohmann::json::parse("{}").get<SerializableInts>().values.empty());
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "no \"Values\""));
}

}  // namespace
