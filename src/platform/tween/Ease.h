// Named easing curves: pure functions from linear progress t in [0, 1] to eased progress, so that timing
// (the tween manager) stays apart from shaping (here) and each curve can be checked alone.
#pragma once

#include <cstdint>
#include <string_view>

enum class Ease : uint8_t {
  Unset,  // the engine's default curve: behaves as OutQuad
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

// The standard overshoot of the Back curves (about 10% past the end for OutBack).
inline constexpr float kDefaultOvershoot = 1.70158f;

// Eased progress of `t` (clamped to [0, 1]); 0 maps to 0 and 1 to 1 for every curve. `overshoot` shapes the
// Back curves only. Unset is OutQuad, the default curve of tweens that were given none.
float EaseValue(Ease e, float t, float overshoot = kDefaultOvershoot);

// The curve named exactly as the enumerator ("OutBack", "InOutSine"); unknown names log an error and answer
// Linear, so authored data with a typo still animates.
Ease EaseFromName(std::string_view name);

// The enumerator's name, as EaseFromName reads it.
std::string_view EaseName(Ease e);
