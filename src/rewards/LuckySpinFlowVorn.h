// The lucky spin screen's behaviour without its widgets: the free, advert and back buttons, one spin from
// the draw through the wheel's turn to its reward, and the lock that keeps the buttons quiet while the wheel
// turns. The screen binds its buttons to the On… calls and its effects (sounds, popups, displays) to the
// hooks.
#pragma once

#include <functional>
#include <memory>

#include "progress/EquipmentData.h"

class FreeSpinControllerVorn;
class LuckySpinAnimControllerVorn;
class LuckySpinVorn;
class Random;
class SpinClaimVorn;

class LuckySpinFlowVorn {
 public:
  // `anim` may be null: the result then arrives at once.
  LuckySpinFlowVorn(LuckySpinVorn& spin, FreeSpinControllerVorn& freeSpin, SpinClaimVorn& claim,
                    LuckySpinAnimControllerVorn* anim, Random& rng);

  // ---- hooks, all optional ----
  std::function<void()> onSpinStart;                   // the spin sounds
  std::function<void()> onCoinPopup;                   // the claim panel's sound
  std::function<void(const SkinDataVorn&)> onSkinWon;  // open the claim-skin popup with the skin
  std::function<void()> onSpecialDisplayChange;        // show CurrentSpecialDisplay again
  std::function<void()> onClose;                       // close the screen

  bool isSpinning() const { return spinning; }

  // Spins for free when the free spin is due.
  void OnFreeSpinButton();
  // Spins after a rewarded advert.
  void OnWatchToSpinButton();
  // Closes after an interstitial.
  void OnBackButton();
  // One spin: draw, turn the wheel, then pay the sector it stopped on.
  void SpinSingle();

 private:
  void Finish(int sectorIndex);

  LuckySpinVorn& spin;
  FreeSpinControllerVorn& freeSpin;
  SpinClaimVorn& claim;
  LuckySpinAnimControllerVorn* anim;
  Random& rng;
  bool spinning = false;
  // Adverts and the wheel answer later; they check that this object still exists.
  std::shared_ptr<int> alive = std::make_shared<int>(0);
};
