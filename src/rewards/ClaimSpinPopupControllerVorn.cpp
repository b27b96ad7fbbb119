// The lucky spin's coin-claim panel.
#include "rewards/ClaimSpinPopupControllerVorn.h"

#include <nlohmann/json.hpp>

#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/DynamicDataManagerVorn.h"
#include "screens/ScreenWidgets.h"

// Keeps the panel's widgets in step with a claim object that it creates on first use and owns.
// Opening, hiding and both buttons go to that object, and its change callback leads back to
// Refresh, which fills the widgets and sets visibility from the current sector. Public calls that
// need the claim object run EnsureReady first, so they work before Awake. Without a progress store
// no claim object exists.
void ClaimSpinPopupControllerVorn::ReadFields(const Fields& fields) {
  BaseUIComp::ReadFields(fields);
  fields.Read("ClaimBtn", claimPath);
  fields.Read("ClaimBtnX2", claimX2Path);
  fields.Read("CoinText", coinTextPath);
  fields.Read("IconSprite", iconPath);
  looked = false;
}

void ClaimSpinPopupControllerVorn::Awake() { EnsureReady(); }

SpinClaimVorn* ClaimSpinPopupControllerVorn::claim() {
  EnsureReady();
  return logic.get();
}

// Runs once even when the store is absent, so a store that appears later is not picked up. The
// flag is set first, and the buttons are bound here rather than in Lookup, which may run again
// after the fields are read.
void ClaimSpinPopupControllerVorn::EnsureReady() {
  if (ready) return;
  ready = true;
  DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
  if (!progress) {
    // Nothing to pay into: the panel stays, but its buttons do nothing.
    Console::LogError("Spin claim panel: no progress store");
  } else {
    logic = std::make_unique<SpinClaimVorn>(*progress);
    // Capturing this is sound because the component owns the claim object through a unique_ptr.
    logic->onChange = [this] { Refresh(); };
  }
  Lookup();
  if (ClaimBtn)
    ClaimBtn->onClick.Add([this] {
      if (logic) logic->Claim();
    });
  if (ClaimBtnX2)
    ClaimBtnX2->onClick.Add([this] {
      if (logic) logic->ClaimDouble();
    });
}

void ClaimSpinPopupControllerVorn::Lookup() {
  if (looked) return;
  looked = true;
  const ScreenWidgets widgets(gameObject(), "Spin claim panel");
  ClaimBtn = widgets.Get<Button>(claimPath);
  ClaimBtnX2 = widgets.Get<Button>(claimX2Path);
  CoinText = widgets.Get<Text>(coinTextPath);
  IconSprite = widgets.Get<Image>(iconPath);
}

void ClaimSpinPopupControllerVorn::Claim(const SpinRewardVorn& data) {
  EnsureReady();
  if (logic)
    logic->Open(data);  // shows the panel through onChange
  else
    Console::LogError("Spin claim panel: nothing to claim with");
}

void ClaimSpinPopupControllerVorn::Hide() {
  EnsureReady();
  // Without a claim object there is no change callback to hide the panel, so the node is switched
  // off directly.
  if (logic)
    logic->Hide();
  else
    gameObject()->SetActive(false);
}

// Visibility follows the data: a sector of value 50 shows "+50" and turns the panel on, while null
// turns it off and leaves the old text and icon in place.
void ClaimSpinPopupControllerVorn::Refresh() {
  Lookup();
  const SpinRewardVorn* data = currentData();
  if (data) {
    if (CoinText) CoinText->text = "+" + std::to_string(data->value);
    if (IconSprite) IconSprite->SetSprite(data->Icon);
  }
  gameObject()->SetActive(data != nullptr);
}
