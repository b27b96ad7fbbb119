// A skin card of the shop: an equipment card that, after a purchase, redraws itself from the start and then
// runs the screen's buyAction, and that logs how its buy and watch buttons were decided.
#pragma once

#include <functional>

#include "rewards/EquipmentCardVorn.h"

class SkinItemControllerVorn : public EquipmentCardVorn<SkinDataVorn> {
 public:
  // Set by the screen: runs after every purchase on this card.
  std::function<void()> buyAction;

 protected:
  // "Check coin 1": bought with coins, affordable; "Check coin 3": not affordable; "Check coin 2" and
  // "Check coin 4": the same for an item earned by adverts.
  void LogCoinCheck(bool coinType, bool affordable) override;
  void RefreshAfterPurchase() override { ResetState(); }
  void RunPurchaseAction() override {
    if (buyAction) buyAction();
  }
  const char* Kind() const override { return "Skin card"; }
};
