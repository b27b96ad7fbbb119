// The energy item: shows the shield of the skin the player wears and powers the hero up.
#pragma once

#include <string>
#include <vector>

#include "battle/BaseItemController.h"

class EnergyItemController : public BaseItemController {
 public:
  // Shield pictures, one per skin index; the catalogue's own shield picture is used past the list's end.
  std::vector<std::string> listShieldSprite;
  SpriteRenderer* shieldImage = nullptr;

  void SetData(const EntityDataVorn& record) override;
  void OnPlayerHit(PlayerControllerVorn* player) override;

  void ReadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  std::string shieldImagePath = "Shield";
};
