// An armour card of the shop: an equipment card that, after a purchase, decides its look again and then
// runs the screen's BuyArmor.
#pragma once

#include <functional>

#include "rewards/EquipmentCardVorn.h"

class ArmorItemControllerVorn : public EquipmentCardVorn<ArmorDataVorn> {
 public:
  // Set by the screen: runs after every purchase on this card.
  std::function<void()> BuyArmor;

 protected:
  void RefreshAfterPurchase() override { CheckLockSkin(); }
  void RunPurchaseAction() override {
    if (BuyArmor) BuyArmor();
  }
  const char* Kind() const override { return "Armour card"; }
};
