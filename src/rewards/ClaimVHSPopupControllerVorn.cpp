// The tape screen's claim panel.
#include "rewards/ClaimVHSPopupControllerVorn.h"

#include <nlohmann/json.hpp>

#include "platform/assets/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/EquipmentData.h"
#include "screens/ScreenWidgets.h"

// Presents a tape's prize as either a coin view or a weapon view, then reports which button the
// player pressed. ClaimCoin and ClaimWeapon each set up their own view and finish in Open, which
// handles the title, the spin-more offer and showing the node. The buttons hide the panel and
// raise an event; nothing is paid here. Whether the panel is open is read from the node itself, so
// no separate flag has to be kept in step.
void ClaimVHSPopupControllerVorn::ReadFields(const Fields& f) {
  BaseUIComp::ReadFields(f);
  claimPath = f.String("claimBtn", claimPath);
  spinMorePath = f.String("spinMoreButton", spinMorePath);
  coinTextPath = f.String("coinRewardText", coinTextPath);
  imagePath = f.String("skinRewardImage", imagePath);
  coinGroupPath = f.String("coinGroup", coinGroupPath);
  skinGroupPath = f.String("skinGroup", skinGroupPath);
  coinSpritePath = f.String("coinSprite", coinSpritePath);
  titlePath = f.String("titleText", titlePath);
  namePath = f.String("nameText", namePath);
  spinsLeftPath = f.String("spinsLeftText", spinsLeftPath);
  looked = false;
}

void ClaimVHSPopupControllerVorn::Awake() { Lookup(); }

void ClaimVHSPopupControllerVorn::Lookup() {
  if (!looked) {
    looked = true;
    const ScreenWidgets widgets(gameObject(), "Tape claim panel");
    claimBtn = widgets.Get<Button>(claimPath);
    spinMoreButton = widgets.Get<Button>(spinMorePath);
    coinRewardText = widgets.Get<Text>(coinTextPath);
    skinRewardImage = widgets.Get<Image>(imagePath);
    coinGroup = widgets.Node(coinGroupPath);
    skinGroup = widgets.Node(skinGroupPath);
    coinSprite = widgets.Get<Image>(coinSpritePath);
    // These three paths are empty unless the fields set them, so the texts go through Optional and
    // each use checks for null.
    titleText = widgets.Optional<Text>(titlePath);
    nameText = widgets.Optional<Text>(namePath);
    spinsLeftText = widgets.Optional<Text>(spinsLeftPath);
  }
  // Guards the handlers separately from the lookup, since reading the fields again repeats the
  // lookup and would otherwise make one press raise its event twice.
  if (bound) return;
  bound = true;
  if (claimBtn)
    claimBtn->onClick.Add([this] {
      // A press that arrives after the panel has hidden is dropped, so one opening raises at most
      // one event from these buttons.
      if (!IsOpen()) return;
      // Hiding comes before the event so that a handler may open the panel again; in the other
      // order this call would hide the new prize.
      Hide();
      OnClaim.Invoke();
    });
  if (spinMoreButton)
    spinMoreButton->onClick.Add([this] {
      if (!IsOpen()) return;
      Hide();
      OnSpinMore.Invoke();
    });
}

void ClaimVHSPopupControllerVorn::Open(int32_t spinCount, const std::string& title) {
  Lookup();
  const bool more = OffersSpinMore(spinCount);
  if (spinMoreButton) spinMoreButton->gameObject()->SetActive(more);
  if (spinsLeftText && more) {
    // The count includes the spin on offer: with a maximum of 2, spin 1 leaves 2 and spin 2 leaves
    // 1, which takes the singular wording. After spin 3 the button is hidden and the text is left
    // alone.
    const int32_t left = MAX_SPIN_COUNT - spinCount + 1;
    spinsLeftText->text = std::to_string(left) + (left == 1 ? " spin left" : " spins left");
  }
  if (titleText) titleText->text = title;
  // Shown last, once the view, title and offer are already in place.
  gameObject()->SetActive(true);
}

void ClaimVHSPopupControllerVorn::ClaimCoin(int32_t spinCount, int32_t coin) {
  Lookup();
  if (coinGroup) coinGroup->SetActive(true);
  if (skinGroup) skinGroup->SetActive(false);
  if (coinRewardText) {
    coinRewardText->text = "+" + std::to_string(coin);
    // Needed because ClaimWeapon switches this text off on its own, and turning the group on would
    // not bring it back.
    coinRewardText->gameObject()->SetActive(true);
  }
  if (nameText) nameText->text = "Every weapon is yours";
  Open(spinCount, "Coins!");
}

void ClaimVHSPopupControllerVorn::ClaimWeapon(int32_t spinCount, const WeaponDataVorn& weapon) {
  Lookup();
  if (coinGroup) coinGroup->SetActive(false);
  if (skinGroup) skinGroup->SetActive(true);
  if (skinRewardImage) skinRewardImage->SetSprite(weapon.Avatar);
  if (coinRewardText) coinRewardText->gameObject()->SetActive(false);
  if (nameText) nameText->text = weapon.Name;
  Open(spinCount, "New weapon!");
}

void ClaimVHSPopupControllerVorn::Hide() { gameObject()->SetActive(false); }

bool ClaimVHSPopupControllerVorn::IsOpen() const { return gameObject()->activeSelf(); }
