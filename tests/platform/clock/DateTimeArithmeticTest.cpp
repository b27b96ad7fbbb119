// Date arithmetic at the calendar's edges: amounts too large (or not numbers) saturate instead of overflowing.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/clock/DateTime.h"

namespace {
TEST(DateTimeArithmeticTest, AddingSaturatesAtTheCalendarsEnds) {
  const DateTime t = DateTime::FromParts(2024, 3, 1, 0, 0, 0, DateTimeKind::Utc);
  const double inf = std::numeric_limits<double>::infinity();
  // Infinity and huge finite amounts must be caught while still floating point, because converting
  // an out-of-range double to an integer is undefined in C++.
  EXPECT_EQ(t.AddSeconds(inf).Ticks(), DateTime::MaxTicks);
  EXPECT_EQ(t.AddSeconds(-inf).Ticks(), 0);
  EXPECT_EQ(t.AddDays(1e300).Ticks(), DateTime::MaxTicks);
  // NaN has no direction to saturate in, so the date stays as it was.
  EXPECT_EQ(t.AddSeconds(std::numeric_limits<double>::quiet_NaN()), t);
  EXPECT_EQ(t.AddTicks(std::numeric_limits<int64_t>::min()).Ticks(), 0);
  EXPECT_EQ(t.AddTicks(std::numeric_limits<int64_t>::max()).Ticks(), DateTime::MaxTicks);
  EXPECT_EQ(DateTime::FromUnixMilliseconds(-inf).Ticks(), 0);
  // A tick is 100 nanoseconds, so 1.5 seconds are 15,000,000 ticks.
  EXPECT_EQ(t.AddSeconds(1.5).Ticks(), t.Ticks() + 15'000'000);
  EXPECT_EQ(t.AddDays(1).Day(), 2);
  EXPECT_EQ(t.AddSeconds(1.5).AddSeconds(-1.5), t);
}
}  // namespace
