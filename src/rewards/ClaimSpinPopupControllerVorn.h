// The lucky spin's coin-claim panel: shows the sector just won ("+N" and its picture) and pays it through
// the claim button (after an interstitial) or the ×2 button (for a rewarded advert). The bookkeeping is
// SpinClaimVorn's; this component keeps the widgets in step with it.
#pragma once

#include <memory>
#include <string>

#include "rewards/SpinClaimVorn.h"
#include "screens/BaseUIMenu.h"

class Button;
class Image;
class Text;

class ClaimSpinPopupControllerVorn : public BaseUIComp {
 public:
  // ---- authored (node paths below this one, read in ReadFields) ----
  Button* ClaimBtn = nullptr;
  Button* ClaimBtnX2 = nullptr;
  Text* CoinText = nullptr;
  Image* IconSprite = nullptr;

  // The sector being claimed, or null while the panel is hidden.
  const SpinRewardVorn* currentData() const { return logic ? logic->CurrentData() : nullptr; }
  // The claim bookkeeping the panel shows (the spin screen hands it to its flow); null without a progress
  // store.
  SpinClaimVorn* claim();

  // Remembers the sector and shows the panel with "+value" and the sector's icon.
  void Claim(const SpinRewardVorn& data);
  // Hides the panel without paying.
  void Hide();
  // Whether the panel is up.
  bool IsOpen() const { return logic && logic->IsOpen(); }

  // Fields: "ClaimBtn", "ClaimBtnX2", "CoinText", "IconSprite", node paths ("" names this node).
  void ReadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  void Lookup();
  // Creates the bookkeeping and binds the buttons, once; the panel may be asked before it first wakes.
  void EnsureReady();
  void Refresh();

  std::unique_ptr<SpinClaimVorn> logic;
  std::string claimPath = "ClaimBtn";
  std::string claimX2Path = "ClaimBtnX2";
  std::string coinTextPath = "CoinText";
  std::string iconPath = "IconSprite";
  bool looked = false;
  bool ready = false;
};
