// The common motion of the floating numbers (power changes, coins, damage): a pooled text that rises, fades
// out and goes back to the pool by itself.
// Authored fields: "text" (path of the TextRenderer; default: the first one here or below), "distance" (the
// rise, in the units of the space it rises in), "riseTime" (0.5), "fadeTime" (0.5), "positiveColor",
// "negativeColor", and those of the pooled base.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/RecylableObjectController.h"
#include "platform/base/Math.h"
#include "platform/tween/TweenRef.h"

class TextRenderer;

class FloatingNumber : public RecylableObjectController {
 public:
  float distance = 100;
  float riseTime = 0.5f;
  float fadeTime = 0.5f;
  Color positiveColor = Color::White();
  Color negativeColor = Color::White();

  TextRenderer* text() const { return textRenderer; }
  // "+3" for 3, "-8" for -8, "0" for 0.
  static std::string SignedText(int32_t value);

  void ReadFields(const Fields& fields) override;
  void Recyle() override;

  // Whether a number's text, where it stands now or a little further on its way, covers a power label the
  // player reads (answered by the battle; unset: never). A number that does is drawn faint until it is clear,
  // so that the label reads through it.
  static void SetCoversLabel(std::function<bool(const TextRenderer&)> test);

 protected:
  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  // Shows `label` at the local position (0, 0, 0) of `anchor` (in place when nullptr), opaque in its own hue,
  // rises by `distance` along the anchor's local y (world y when worldRise), fades out and recycles.
  void Rise(Transform* anchor, const std::string& label, bool worldRise);
  // Called with the text's alpha as it fades (for pictures that fade with it).
  virtual void OnFade(float /*alpha*/) {}
  void ResolveText();

  TextRenderer* textRenderer = nullptr;
  TweenRef motion;

 private:
  // The text's alpha: the rise-and-fade's own, times the veil (1, or faint while over a label).
  void ShowAlpha();
  std::string textPath;
  float fadeAlpha = 1;
  float veil = 1;
};
