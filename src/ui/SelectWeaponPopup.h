// The weapon offer, over a level being set up: two weapons drawn from the catalogue slide in, and either
// goes into the level with the hero (with two more power) for a rewarded advert; No thanks grows in a
// moment later. The weapon is the hero's for that level only: weapons are never stored as worn.
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/Math.h"
#include "platform/tween/TweenRef.h"
#include "ui/LevelOfferPopup.h"

class Button;
class Image;
class Text;
struct WeaponDataVorn;

class SelectWeaponPopup : public LevelOfferPopup {
 public:
  SelectWeaponPopup() : LevelOfferPopup("Weapon offer") {}

  static inline const char* const kRewardedPositionName = "StarGame";
  // Seconds of the weapons' slide, of the wait before No thanks and of its growth.
  static constexpr float kSlideSeconds = 0.5f;
  static constexpr float kNoThanksDelay = 1.5f;
  static constexpr float kNoThanksGrowSeconds = 1.0f;

  // ---- authored (found once from the node paths of the template) ----
  Button* noThankButton = nullptr;
  Button* selectWeapon1Button = nullptr;
  Button* selectWeapon2Button = nullptr;
  Image* WeaponImage1 = nullptr;
  Image* WeaponImage2 = nullptr;
  Text* WeaponName1 = nullptr;  // optional
  Text* WeaponName2 = nullptr;  // optional
  // Local resting positions of the weapon buttons (off to the sides) and where they slide to (x only).
  Vec3 startPosWeapon1{-560, 0, 0}, startPosWeapon2{560, 0, 0};
  Vec3 showPosWeapon1{-150, 0, 0}, showPosWeapon2{150, 0, 0};
  // Catalogue indices of the two weapons on offer (the same weapon twice when the catalogue has one).
  int32_t randWeapon1 = 0;
  int32_t randWeapon2 = 0;

  // The parameters are ignored.
  void Init(const UIParams& initParams) override;
  // Hides the popup and puts both weapon buttons back at their start positions, so the slide replays.
  void Close() override;
  // Takes weapon 1 or 2 for a rewarded advert; a video closed early changes nothing.
  void OnSelectWeaponClick(int which);
  void OnNoThankButtonClick();

  // Fields: UILayer; node paths noThankButton, selectWeapon1Button, selectWeapon2Button, WeaponImage1,
  // WeaponImage2, WeaponName1, WeaponName2; startPosWeapon1/2, showPosWeapon1/2 (3 numbers each).
  void ReadFields(const Fields& fields) override;

 protected:
  void Start() override;

 private:
  void Lookup();
  void Bind();
  void ShowWeapon(const WeaponDataVorn& weapon, Image* image, Text* name);
  void PutButtonsAtStart();
  void KillTweens();

  std::string noThanksPath = "NoThankButton", weapon1Path = "Weapon1Button", weapon2Path = "Weapon2Button",
              image1Path = "Weapon1Button/Weapon", image2Path = "Weapon2Button/Weapon",
              name1Path = "Weapon1Button/Name", name2Path = "Weapon2Button/Name";
  TweenRef slide1, slide2, noThanksTween;
  bool looked = false;
  bool bound = false;
};
