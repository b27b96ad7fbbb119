#include "screens/ButtonScaleController.h"

#include <nlohmann/json.hpp>

#include "core/AudioManager.h"
#include "platform/assets/Fields.h"
#include "platform/scene/SceneObject.h"

void ButtonScaleController::ReadFields(const Fields& fields) {
  Button::ReadFields(fields);
  fields.Choice("scaleType", scaleType, {{"ZoomIn", ButtonScaleType::ZoomIn}, {"ZoomOut", ButtonScaleType::ZoomOut}});
}

void ButtonScaleController::OnPointerDown(const PointerEventData& data) {
  Button::OnPointerDown(data);
  if (!IsInteractable()) return;
  if (AudioManager* audio = AudioManager::Ins()) audio->PlayButtonClickSFX();
  float s = PressedScale();
  transform().SetLocalScale({s, s, s});
  pressed = true;
}

void ButtonScaleController::OnPointerUp(const PointerEventData& data) {
  Button::OnPointerUp(data);
  Release();
}

void ButtonScaleController::OnDrag(const PointerEventData& data) {
  Button::OnDrag(data);
  if (pressed) onPressing.Invoke();
}

void ButtonScaleController::Update() {
  Button::Update();
  if (pressed) onPressing.Invoke();
}

void ButtonScaleController::LateUpdate() {
  // Held at the press scale after every frame's updates, so a tween on the button cannot pull it away.
  // A ZoomOut button stays swollen while held, as its name promises.
  if (!pressed) return;
  float s = PressedScale();
  transform().SetLocalScale({s, s, s});
}

void ButtonScaleController::OnDisable() {
  Button::OnDisable();
  // A screen closed under a finger must not reopen with the button still shrunk.
  if (pressed) Release();
}

void ButtonScaleController::Release() {
  transform().SetLocalScale({1, 1, 1});
  pressed = false;
}
