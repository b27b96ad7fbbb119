// The tape screen's claim panel: what a tape gave (a weapon, or coins once every weapon is owned), already
// paid when the panel opens; the claim button closes it, and the spin-more button offers another spin for a
// rewarded advert while the spins of this tape number at most MAX_SPIN_COUNT.
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/Event.h"
#include "screens/BaseUIMenu.h"

class Button;
class Image;
class SceneObject;
class Text;
struct WeaponDataVorn;

class ClaimVHSPopupControllerVorn : public BaseUIComp {
 public:
  static constexpr int32_t MAX_SPIN_COUNT = 2;

  // ---- authored (node paths below this one) ----
  Button* claimBtn = nullptr;
  Button* spinMoreButton = nullptr;
  Text* coinRewardText = nullptr;
  Image* skinRewardImage = nullptr;  // the weapon won
  SceneObject* coinGroup = nullptr;
  SceneObject* skinGroup = nullptr;
  Image* coinSprite = nullptr;
  Text* titleText = nullptr;      // "New weapon!" or "All weapons owned!"
  Text* nameText = nullptr;       // the weapon's name
  Text* spinsLeftText = nullptr;  // on the spin-more button

  // Run by the spin-more button once the panel has hidden.
  Event<> OnSpinMore;
  // Run by the claim button once the panel has hidden.
  Event<> OnClaim;

  // Opens the panel with the coin group and "+coin".
  void ClaimCoin(int32_t spinCount, int32_t coin);
  // Opens it with the weapon's picture and name; the coin text hides.
  void ClaimWeapon(int32_t spinCount, const WeaponDataVorn& weapon);
  // Whether spin-more is offered after the spin numbered spinCount (1 for the tape's own spin).
  static bool OffersSpinMore(int32_t spinCount) { return spinCount <= MAX_SPIN_COUNT; }
  void Hide();
  bool IsOpen() const;

  // Fields: "claimBtn", "spinMoreButton", "coinRewardText", "skinRewardImage", "coinGroup", "skinGroup",
  // "coinSprite", "titleText", "nameText", "spinsLeftText" (node paths; the last four may be left out).
  void ReadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  void Lookup();
  void Open(int32_t spinCount, const std::string& title);

  std::string claimPath = "Panel/ClaimButton", spinMorePath = "Panel/SpinMoreButton",
              coinTextPath = "Panel/CoinGroup/Text", imagePath = "Panel/WeaponGroup/Icon",
              coinGroupPath = "Panel/CoinGroup", skinGroupPath = "Panel/WeaponGroup",
              coinSpritePath = "Panel/CoinGroup/Icon", titlePath, namePath, spinsLeftPath;
  bool looked = false;
  bool bound = false;
};
