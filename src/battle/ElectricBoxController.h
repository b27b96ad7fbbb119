// The electric box, a trap: applies its operation (usually a loss) and shocks the hero.
#pragma once

#include "battle/BaseItemController.h"

class ElectricBoxController : public BaseItemController {
 public:
  void SetData(const EntityDataVorn& record) override;
  void OnPlayerHit(PlayerControllerVorn* player) override;
};
