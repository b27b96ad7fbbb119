// A floor of the hero's own tower: grows in under it each time he clears an enemy floor. Pooled.
#pragma once

#include "core/RecylableObjectController.h"

class PlayerFloorController : public RecylableObjectController {
 public:
  SceneObject* roof = nullptr;

  void ActiveRoof(bool isActive);

 protected:
  void Awake() override;
};
