// Penner's easing equations in their usual closed forms.
#include "platform/tween/Ease.h"

#include <cmath>
#include <string>

#include "platform/base/Console.h"
#include "platform/base/Math.h"

namespace {

// Indexed by the enumerator's value, so the order must match Ease exactly: "OutBack" stands at 27,
// the value of Ease::OutBack.
constexpr std::string_view kNames[] = {
    "Unset",      "Linear",       "InSine",     "OutSine",   "InOutSine", "InQuad",     "OutQuad",   "InOutQuad",
    "InCubic",    "OutCubic",     "InOutCubic", "InQuart",   "OutQuart",  "InOutQuart", "InQuint",   "OutQuint",
    "InOutQuint", "InExpo",       "OutExpo",    "InOutExpo", "InCirc",    "OutCirc",    "InOutCirc", "InElastic",
    "OutElastic", "InOutElastic", "InBack",     "OutBack",   "InOutBack", "InBounce",   "OutBounce", "InOutBounce",
};
constexpr int kCount = static_cast<int>(sizeof(kNames) / sizeof(kNames[0]));
// Catches a missing or extra name (31 + 1 = 32 entries), but not two names in swapped places.
static_assert(kCount == static_cast<int>(Ease::InOutBounce) + 1, "every curve needs its name");

// Four parabolas of equal steepness, each moved to its own low point; they meet at 1, where the
// figure hits the floor. For t = 0.5 the second applies: t becomes about -0.0455, and 7.5625 * t *
// t + 0.75 gives 0.7656.
float OutBounce(float t) {
  constexpr float n1 = 7.5625f, d1 = 2.75f;
  if (t < 1 / d1) return n1 * t * t;
  if (t < 2 / d1) {
    t -= 1.5f / d1;
    return n1 * t * t + 0.75f;
  }
  if (t < 2.5f / d1) {
    t -= 2.25f / d1;
    return n1 * t * t + 0.9375f;
  }
  t -= 2.625f / d1;
  return n1 * t * t + 0.984375f;
}

float Pow(float x, int n) {
  float r = 1;
  for (int i = 0; i < n; ++i) r *= x;
  return r;
}

// In, Out and InOut forms of the power curves t^n.
float InPow(float t, int n) { return Pow(t, n); }
// The In curve turned about the centre: OutPow(0.5, 2) is 1 - 0.25 = 0.75.
float OutPow(float t, int n) { return 1 - Pow(1 - t, n); }
// The factor 2^(n-1) makes both halves meet at 0.5. For n = 3, t = 0.25 gives 4 * 0.015625 =
// 0.0625 and t = 0.75 gives 1 - 0.125 / 2 = 0.9375.
float InOutPow(float t, int n) { return t < 0.5f ? Pow(2, n - 1) * Pow(t, n) : 1 - Pow(-2 * t + 2, n) / 2; }

}  // namespace

float EaseValue(Ease e, float t, float overshoot) {
  // The circular curves rely on this: at t = 1.2 InCirc would take the root of -0.44 and yield
  // NaN.
  t = Mathf::Clamp01(t);
  constexpr float pi = Mathf::PI;
  switch (e) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * pi / 2);
    case Ease::OutSine:
      return std::sin(t * pi / 2);
    case Ease::InOutSine:
      return -(std::cos(pi * t) - 1) / 2;
    case Ease::InQuad:
      return InPow(t, 2);
    case Ease::Unset:
    case Ease::OutQuad:
      return OutPow(t, 2);
    case Ease::InOutQuad:
      return InOutPow(t, 2);
    case Ease::InCubic:
      return InPow(t, 3);
    case Ease::OutCubic:
      return OutPow(t, 3);
    case Ease::InOutCubic:
      return InOutPow(t, 3);
    case Ease::InQuart:
      return InPow(t, 4);
    case Ease::OutQuart:
      return OutPow(t, 4);
    case Ease::InOutQuart:
      return InOutPow(t, 4);
    case Ease::InQuint:
      return InPow(t, 5);
    case Ease::OutQuint:
      return OutPow(t, 5);
    case Ease::InOutQuint:
      return InOutPow(t, 5);
    case Ease::InExpo:
      // The power alone gives 2^-10, about 0.001, at t = 0, so the start is pinned to exactly 0.
      return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo:
      return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      if (t <= 0 || t >= 1) return t;
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc:
      return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
      return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case Ease::InElastic: {
      // The ends are returned as they are because the formula leaves about -0.0005 at t = 0.
      if (t <= 0 || t >= 1) return t;
      // One full swing takes 0.3 of the progress: t * 10 grows by 3, which turns the sine by 2 *
      // pi.
      constexpr float c4 = 2 * pi / 3;
      return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * c4);
    }
    case Ease::OutElastic: {
      if (t <= 0 || t >= 1) return t;
      constexpr float c4 = 2 * pi / 3;
      return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
    }
    case Ease::InOutElastic: {
      if (t <= 0 || t >= 1) return t;
      constexpr float c5 = 2 * pi / 4.5f;
      return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c5)) / 2
                      : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c5)) / 2 + 1;
    }
    case Ease::InBack: {
      float c1 = overshoot, c3 = c1 + 1;
      // At t = 1 this is c3 - c1 = 1 for any overshoot. At t = 0.5 the default overshoot gives
      // about -0.088, the pull back before the start.
      return c3 * t * t * t - c1 * t * t;
    }
    case Ease::OutBack: {
      float c1 = overshoot, c3 = c1 + 1, u = t - 1;
      return 1 + c3 * u * u * u + c1 * u * u;
    }
    case Ease::InOutBack: {
      float c2 = overshoot * 1.525f;
      // Both halves reach 0.5 in the middle whatever the overshoot, since the c2 terms cancel
      // there.
      return t < 0.5f ? (4 * t * t * ((c2 + 1) * 2 * t - c2)) / 2
                      : ((2 * t - 2) * (2 * t - 2) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
    }
    case Ease::InBounce:
      return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      // Each half runs the bounce at double speed and half height, the first one reversed.
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  // Reached only by a value outside the enumerators, which then moves linearly.
  return t;
}

// The match is exact, including case, and "Unset" counts as a known name.
Ease EaseFromName(std::string_view name) {
  for (int i = 0; i < kCount; ++i)
    if (kNames[i] == name) return static_cast<Ease>(i);
  Console::LogError("Unknown ease \"" + std::string(name) + "\", using Linear");
  return Ease::Linear;
}

std::string_view EaseName(Ease e) {
  int i = static_cast<int>(e);
  // An out-of-range value is named Linear, in step with how EaseValue treats it.
  return i >= 0 && i < kCount ? kNames[i] : std::string_view("Linear");
}
