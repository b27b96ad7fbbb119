// Easing curves at points known from their closed forms, their end points, and names of authored data.
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>

#include "platform/base/Console.h"

namespace {

// The end-point test and the name round trip both loop over this list, so a curve that is not
// entered here is checked by neither. It is kept by hand: a new enumerator needs a new entry.
constexpr Ease kAll[] = {
    Ease::Unset,      Ease::Linear,       Ease::InSine,  Ease::OutSine,  Ease::InOutSine,  Ease::InQuad,
    Ease::OutQuad,    Ease::InOutQuad,    Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, Ease::InQuart,
    Ease::OutQuart,   Ease::InOutQuart,   Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, Ease::InExpo,
    Ease::OutExpo,    Ease::InOutExpo,    Ease::InCirc,  Ease::OutCirc,  Ease::InOutCirc,  Ease::InElastic,
    Ease::OutElastic, Ease::InOutElastic, Ease::InBack,  Ease::OutBack,  Ease::InOutBack,  Ease::InBounce,
    Ease::OutBounce,  Ease::InOutBounce,
};

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOneAndClampsOutsideTheRange) {
  for (Ease e : kAll) {
    SCOPED_TRACE(std::string(EaseName(e)));
    EXPECT_NEAR(EaseValue(e, 0), 0, 1e-6);
    EXPECT_NEAR(EaseValue(e, 1), 1, 1e-6);
    // Times outside 0 to 1 must give the end values. This matters for the Back and Elastic curves,
    // which leave the range between their ends but may not do so before 0 or after 1.
    EXPECT_NEAR(EaseValue(e, -0.5f), 0, 1e-6);
    EXPECT_NEAR(EaseValue(e, 1.5f), 1, 1e-6);
  }
}

struct Point {
  Ease ease;
  float t;
  float expected;
};

TEST(Ease, KnownValues) {
  // Unset is expected to give the OutQuad value, 0.75 at half time. InOutQuint at 0.75 is 1 - 16 *
  // 0.25^5 = 0.984375, and InBounce mirrors OutBounce: 1 - 0.765625 = 0.234375 at one half.
  // OutBounce at 1 / 2.75 is the first touch of the floor, where two of its pieces meet at 1.
  const Point points[] = {
      {Ease::Linear, 0.5f, 0.5f},         {Ease::Linear, 0.3f, 0.3f},
      {Ease::InQuad, 0.5f, 0.25f},        {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::Unset, 0.5f, 0.75f},         {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},   {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InQuart, 0.5f, 0.0625f},     {Ease::InOutQuint, 0.75f, 0.984375f},
      {Ease::InSine, 0.5f, 0.2928932f},   {Ease::OutSine, 0.5f, 0.7071068f},
      {Ease::InOutSine, 0.5f, 0.5f},      {Ease::InOutSine, 0.25f, 0.1464466f},
      {Ease::InExpo, 0.5f, 0.03125f},     {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::OutCirc, 0.5f, 0.8660254f},  {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.6f, 1.0993517f},  {Ease::OutBounce, 0.25f, 0.47265625f},
      {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::OutBounce, 1 / 2.75f, 1.0f},
      {Ease::InBounce, 0.5f, 0.234375f},  {Ease::InOutBounce, 0.5f, 0.5f},
  };
  for (const Point& p : points) {
    SCOPED_TRACE(std::string(EaseName(p.ease)) + " at " + std::to_string(p.t));
    EXPECT_NEAR(EaseValue(p.ease, p.t), p.expected, 1e-5);
  }
}

TEST(Ease, OutBackOvershootsAboutTenPercentAndMoreWithABiggerOvershoot) {
  float peak = 0, peakT = 0, biggerPeak = 0;
  for (int i = 0; i <= 1000; ++i) {
    float t = i / 1000.0f;
    // The comma keeps both assignments under the if, so peakT belongs to the same sample as peak.
    // Samples lie 0.001 apart, well inside the 0.01 allowed for the time of the peak.
    if (EaseValue(Ease::OutBack, t) > peak) peak = EaseValue(Ease::OutBack, t), peakT = t;
    biggerPeak = std::max(biggerPeak, EaseValue(Ease::OutBack, t, 3.0f));
  }
  EXPECT_NEAR(peak, 1.1f, 1e-3);
  EXPECT_NEAR(peakT, 0.58f, 0.01);  // where the slope is zero: 1 - 2s / (3 (s + 1))
  EXPECT_GT(biggerPeak, peak + 0.05f);
  // An overshoot of zero leaves no overshoot: the cubic ease-out.
  EXPECT_NEAR(EaseValue(Ease::OutBack, 0.5f, 0.0f), EaseValue(Ease::OutCubic, 0.5f), 1e-6);
}

TEST(Ease, ElasticCurvesLeaveTheRangeOnTheirWay) {
  // Seeded with the curve's end values, so both checks below can pass only if a sample between the
  // ends really leaves the range.
  float low = 0, high = 1;
  for (int i = 1; i < 100; ++i) {
    low = std::min(low, EaseValue(Ease::InElastic, i / 100.0f));
    high = std::max(high, EaseValue(Ease::OutElastic, i / 100.0f));
  }
  EXPECT_LT(low, -0.1f);
  EXPECT_GT(high, 1.1f);
}

TEST(Ease, NamesReadBackAndUnknownNamesFallBackToLinearWithAnError) {
  // The round trip also proves that names are unique: if two eases shared one, at least one of
  // them would read back as the other.
  for (Ease e : kAll) EXPECT_EQ(EaseFromName(EaseName(e)), e) << EaseName(e);
  EXPECT_EQ(EaseFromName("OutBack"), Ease::OutBack);

  Console::Capture capture;
  EXPECT_EQ(EaseFromName("outback"), Ease::Linear);  // names are exact
  EXPECT_EQ(EaseFromName(""), Ease::Linear);
  // The error has to quote the rejected name, so that a typing mistake in authored data can be
  // found from the log.
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "outback"));
}

}  // namespace
