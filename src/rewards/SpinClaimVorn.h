// The coin-claim panel of the lucky spin, apart from its widgets: which sector is being claimed and what
// "claim" (after an interstitial) and "claim ×2" (for a rewarded advert) pay. The panel stays open until one
// of them pays.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "rewards/SpinRewardData.h"

class DynamicDataManagerVorn;

class SpinClaimVorn {
 public:
  explicit SpinClaimVorn(DynamicDataManagerVorn& progress) : progress(progress) {}

  // Shows the panel for the sector.
  void Open(const SpinRewardVorn& sector);
  bool IsOpen() const { return current.has_value(); }
  // The sector being claimed (null while hidden).
  const SpinRewardVorn* CurrentData() const { return current ? &*current : nullptr; }
  void Hide();

  // Runs after the panel opens, pays or hides, so that its widgets can follow.
  std::function<void()> onChange;

  // Claim button: the sector's coins (or tapes) once, at once, and the panel hides.
  void Claim();
  // Claim ×2 button: a rewarded advert; only a rewarded close pays double and hides the panel.
  void ClaimDouble();
  // The end of the ×2 advert, as the advert layer reports it.
  void OnDoubleAdvertClosed(bool gotRewarded);
  // Pays the open sector's value times `multiplier` (tapes for a tape sector, coins for the others) and
  // hides the panel.
  void Pay(int32_t multiplier);

 private:
  DynamicDataManagerVorn& progress;
  std::optional<SpinRewardVorn> current;
  // Adverts answer later; they check that this object still exists.
  std::shared_ptr<int> alive = std::make_shared<int>(0);
};
