// The skin and armour shop: two tabs of cards, one per catalogue record in catalogue order, where the
// player buys items with coins, earns them with rewarded adverts, and wears what he owns. The tower panel
// rises when the screen opens (the cards show once it stands) and sinks again when the player goes back,
// which asks for an interstitial and returns to the home screen. Wearing writes the choice to the
// progress store, whose equipment event redresses the hero wherever he stands.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Event.h"
#include "platform/tween/TweenRef.h"
#include "progress/EquipmentData.h"
#include "screens/BaseUIMenu.h"
#include "screens/OpeningGuard.h"

class ArmorItemControllerVorn;
class Button;
class DynamicDataManagerVorn;
class Image;
class RectTransform;
class SceneObject;
class SkinItemControllerVorn;
class Text;

class SkinUIControllerVorn : public BaseUIMenu {
 public:
  // Advert position of the back button's interstitial.
  static constexpr int32_t kBackInterstitialPosition = 1;
  // The tower panel's slide: from rest to raised when opening, back when closing, linear.
  static constexpr float kSlideSeconds = 0.5f;
  static constexpr float kTowerRaised = 256;

  // ---- authored widgets (node paths in the template's fields) ----
  Button* BackBtn = nullptr;
  Button* SkinButton = nullptr;
  Button* ArmorButton = nullptr;
  Text* SkinText = nullptr;
  Text* ArmorText = nullptr;
  RectTransform* Tower = nullptr;
  SceneObject* SkinGroup = nullptr;
  SceneObject* ArmorGroup = nullptr;
  SceneObject* ContentGroup = nullptr;
  std::vector<SkinItemControllerVorn*> SkinItems;    // one per skin record, in catalogue order
  std::vector<ArmorItemControllerVorn*> ArmorItems;  // one per armour record, in catalogue order
  // Optional: the lucky spin, opened with this screen's name so that it comes back here.
  Button* SpinButton = nullptr;
  // Optional: what the tower shows of the worn skin and armour.
  Image* WornSkinPicture = nullptr;
  Image* WornArmorPicture = nullptr;
  Text* WornName = nullptr;
  // Optional: the highlight shown on the chosen tab.
  SceneObject* SkinTabOn = nullptr;
  SceneObject* ArmorTabOn = nullptr;

  // ---- state ----
  ListSkinDataVorn listSkinData;  // the progress store's catalogue, taken at every opening
  ListArmorDataVorn listArmorData;
  SkinItemControllerVorn* selectedSkinItem = nullptr;
  ArmorItemControllerVorn* selectedArmorItem = nullptr;
  bool isAnimRuning = false;  // the tower is sliding

  // params[0] names the screen that opened this one; going back always returns home.
  void Init(const UIParams& initParams) override;
  void OnBackClick() override { OnBack(); }

  // Every card shows its record again; the worn card of each tab becomes its selected card.
  void ResestSetupCardInfo();
  void ShowSkinTab();
  void ShowArmorTab();
  bool SkinTabShown() const;
  // Ignored while the tower slides; otherwise an interstitial, the tower sinks, and home opens.
  void OnBack();
  // Leaves for the lucky spin, which reopens this screen when it closes.
  void OnSpin();

  // Fields: those of every screen; node paths "BackBtn", "SkinButton", "ArmorButton", "SkinText",
  // "ArmorText", "Tower", "SkinGroup", "ArmorGroup", "ContentGroup", "SkinItems" and "ArmorItems" (lists,
  // one path per card); optional "SpinButton", "WornSkinPicture", "WornArmorPicture", "WornName",
  // "SkinTabOn", "ArmorTabOn".
  void ReadFields(const Fields& fields) override;

  SkinUIControllerVorn();
  ~SkinUIControllerVorn() override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void SetUpOnce();
  void Lookup();
  void SelectSkinCard(SkinItemControllerVorn* card);
  void SelectArmorCard(ArmorItemControllerVorn* card);
  void ShowTab(bool skins);
  void Slide(float toY, std::function<void()> done);
  void FollowEquipment();
  void ShowWorn();

  struct Paths {
    std::string back = "BackBtn";
    std::string skinTab = "Content/Tabs/SkinButton";
    std::string armorTab = "Content/Tabs/ArmorButton";
    std::string skinText = "Content/Tabs/SkinButton/Label";
    std::string armorText = "Content/Tabs/ArmorButton/Label";
    std::string tower = "Tower";
    std::string skinGroup = "Content/SkinGroup";
    std::string armorGroup = "Content/ArmorGroup";
    std::string content = "Content";
    std::vector<std::string> skinItems;
    std::vector<std::string> armorItems;
    std::string spin;
    std::string wornSkin;
    std::string wornArmor;
    std::string wornName;
    std::string skinTabOn;
    std::string armorTabOn;
  } paths;
  bool setUp = false;
  OpeningGuard guard;
  TweenRef slide;
  DynamicDataManagerVorn* followed = nullptr;
  Event<>::Id equipmentSubscription = 0;
};
