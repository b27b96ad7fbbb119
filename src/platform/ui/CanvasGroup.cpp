// Canvas group fields; the drawing pass and the hit test read the settings as they walk the tree.
#include "platform/ui/CanvasGroup.h"

#include <nlohmann/json.hpp>

#include "platform/render/JsonFields.h"

void CanvasGroup::ReadFields(const nlohmann::json& f) {
  alpha = JsonFields::Float(f, "alpha", alpha);
  interactable = JsonFields::Bool(f, "interactable", interactable);
  blocksRaycasts = JsonFields::Bool(f, "blocksRaycasts", blocksRaycasts);
  ignoreParentGroups = JsonFields::Bool(f, "ignoreParentGroups", ignoreParentGroups);
}
