// The weapon item: draws a random catalogue weapon at set-up and arms the hero with it when picked up. The
// weapon item template that shows the drawn weapon's icon is the one at item index 6.
#pragma once

#include <cstdint>
#include <string>

#include "battle/BaseItemController.h"

class HammerController : public BaseItemController {
 public:
  // Catalogue index of the weapon this item gives.
  int32_t weaponId = 0;
  SpriteRenderer* weaponIcon = nullptr;

  void SetData(const EntityDataVorn& record) override;
  void OnPlayerHit(PlayerControllerVorn* player) override;

  void ReadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  std::string weaponIconPath = "Icon";
};
