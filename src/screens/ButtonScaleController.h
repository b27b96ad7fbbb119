// A button with press feedback: pressing it plays the click sound and shrinks it (ZoomIn) or swells it
// (ZoomOut) until release, and it raises onPressing every frame it is held. Screens bind to its onClick as
// to any button.
#pragma once

#include <cstdint>

#include "platform/base/Event.h"
#include "platform/ui/Button.h"

enum class ButtonScaleType : int32_t { ZoomIn = 0, ZoomOut = 1 };

class ButtonScaleController : public Button {
 public:
  static constexpr float kZoomInScale = 0.9f;
  static constexpr float kZoomOutScale = 1.1f;

  ButtonScaleType scaleType = ButtonScaleType::ZoomIn;
  // Raised once per frame while held, and whenever the pointer drags over the held button.
  Event<> onPressing;

  bool isPressed() const { return pressed; }
  // The scale the button is held at while pressed.
  float PressedScale() const { return scaleType == ButtonScaleType::ZoomOut ? kZoomOutScale : kZoomInScale; }

  // Fields: those of a button, and scaleType ("ZoomIn"/"ZoomOut" or 0/1).
  void ReadFields(const Fields& fields) override;

 protected:
  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  void Release();
  bool pressed = false;
};
