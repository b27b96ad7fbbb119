// The tape screen's claim panel.
#include "rewards/ClaimVHSPopupControllerVorn.h"

#include <nlohmann/json.hpp>

#include "platform/render/JsonFields.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/EquipmentData.h"
#include "screens/ScreenWidgets.h"

void ClaimVHSPopupControllerVorn::ReadFields(const nlohmann::json& f) {
  BaseUIComp::ReadFields(f);
  claimPath = JsonFields::String(f, "claimBtn", claimPath);
  spinMorePath = JsonFields::String(f, "spinMoreButton", spinMorePath);
  coinTextPath = JsonFields::String(f, "coinRewardText", coinTextPath);
  imagePath = JsonFields::String(f, "skinRewardImage", imagePath);
  coinGroupPath = JsonFields::String(f, "coinGroup", coinGroupPath);
  skinGroupPath = JsonFields::String(f, "skinGroup", skinGroupPath);
  coinSpritePath = JsonFields::String(f, "coinSprite", coinSpritePath);
  titlePath = JsonFields::String(f, "titleText", titlePath);
  namePath = JsonFields::String(f, "nameText", namePath);
  spinsLeftPath = JsonFields::String(f, "spinsLeftText", spinsLeftPath);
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
    titleText = widgets.Optional<Text>(titlePath);
    nameText = widgets.Optional<Text>(namePath);
    spinsLeftText = widgets.Optional<Text>(spinsLeftPath);
  }
  if (bound) return;
  bound = true;
  if (claimBtn)
    claimBtn->onClick.Add([this] {
      if (!IsOpen()) return;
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
    const int32_t left = MAX_SPIN_COUNT - spinCount + 1;
    spinsLeftText->text = std::to_string(left) + (left == 1 ? " spin left" : " spins left");
  }
  if (titleText) titleText->text = title;
  gameObject()->SetActive(true);
}

void ClaimVHSPopupControllerVorn::ClaimCoin(int32_t spinCount, int32_t coin) {
  Lookup();
  if (coinGroup) coinGroup->SetActive(true);
  if (skinGroup) skinGroup->SetActive(false);
  if (coinRewardText) {
    coinRewardText->text = "+" + std::to_string(coin);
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
