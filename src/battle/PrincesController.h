// The captive princess: freeing her applies her operation, counts one goal at once and makes the hero
// happy; she waits in her attack pose from the start.
#pragma once

#include "battle/AnimateEntityController.h"

class PrincesController : public AnimateEntityController {
 public:
  void SetData(const EntityDataVorn& record) override;
  void OnPlayerHit(PlayerControllerVorn* player) override;
};
