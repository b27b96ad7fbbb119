// Settings for a whole subtree: its alpha multiplies every widget below it, interactable false turns off
// every control below it, and blocksRaycasts false lets the pointer pass through the subtree to what lies
// behind. ignoreParentGroups stops the groups above from counting.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "platform/ui/UiRef.h"

class CanvasGroup : public UiComponent {
 public:
  CanvasGroup() : UiComponent(kGroup) {}
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  void ReadFields(const Fields& fields) override;
};
