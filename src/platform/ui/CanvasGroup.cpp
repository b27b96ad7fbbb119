// Canvas group fields; the drawing pass and the hit test read the settings as they walk the tree.
#include "platform/ui/CanvasGroup.h"

#include <nlohmann/json.hpp>

#include "platform/assets/Fields.h"

void CanvasGroup::ReadFields(const Fields& f) {
  alpha = f.Float("alpha", alpha);
  interactable = f.Bool("interactable", interactable);
  blocksRaycasts = f.Bool("blocksRaycasts", blocksRaycasts);
  ignoreParentGroups = f.Bool("ignoreParentGroups", ignoreParentGroups);
}
