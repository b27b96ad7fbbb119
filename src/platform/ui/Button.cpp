// Buttons: a click is the UI system's press-and-release over the same control.
#include "platform/ui/Button.h"
#include "platform/assets/Fields.h"

#include <nlohmann/json.hpp>

void Button::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) onClick.Invoke();
}

void Button::ReadFields(const Fields& f) { ReadSelectableFields(f); }
