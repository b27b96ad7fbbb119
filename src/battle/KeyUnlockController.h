// The key: flies to the first floor (tower order, then floor order) whose LockId equals the key's Special
// and opens it; it changes no power and starts no hero animation.
#pragma once

#include "battle/BaseItemController.h"

class KeyUnlockController : public BaseItemController {
 public:
  void OnPlayerHit(PlayerControllerVorn* player) override;
};
