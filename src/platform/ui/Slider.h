// A slider: a value between minValue and maxValue shown by a fill rectangle growing from the start and a
// handle at the value's place. Pressing the track jumps the value to the pointer and dragging follows it;
// the pointer's place is read along the handle's parent rectangle (else the fill's parent, else the
// slider's own), which is the span the handle travels.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/base/Event.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiRef.h"

class Slider : public Selectable {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Direction direction = Direction::LeftToRight;
  // Raised with the new value whenever it changes (never when it is set to what it was).
  Event<float> onValueChanged;

  float value() const { return current; }
  // Clamps to [min, max] (rounded when wholeNumbers), moves the fill and handle, raises onValueChanged.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float minValue() const { return minV; }
  float maxValue() const { return maxV; }
  // A max below the min is taken as equal to it; the value is clamped again.
  void SetRange(float minValue, float maxValue);
  bool wholeNumbers() const { return whole; }
  void SetWholeNumbers(bool on);
  // The value as a fraction of the range, 0 at min.
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  RectTransform* fillRect() const { return fill.Get(); }
  RectTransform* handleRect() const { return handle.Get(); }
  void SetFillRect(RectTransform* rect);
  void SetHandleRect(RectTransform* rect);
  bool HandlesDrag() const override { return true; }

  // Fields: minValue, maxValue, wholeNumbers, value, direction ("leftToRight", "rightToLeft",
  // "bottomToTop", "topToBottom"), fillRect and handleRect (node paths below the slider), and the
  // transition fields of every control.
  void ReadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  void OnPointerDown(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;

 private:
  void Set(float v, bool notify);
  float Clean(float v) const;
  void UpdateVisuals();
  void FollowPointer(Vec2 screen);

  float minV = 0, maxV = 1, current = 0;
  bool whole = false;
  std::string fillPath, handlePath;
  UiRef<RectTransform> fill, handle;
};
