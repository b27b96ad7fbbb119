// The weapon roster: every catalogue weapon as a card in a grid, owned ones with their picture, locked ones
// with a lock. Picking an owned weapon puts it in the hero's hand for every level of this run (the pick is
// not stored). The unlock button leads to the tape screen, naming this screen to come back to. The cards
// are built at the first opening and set up again from the store at every opening.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/tween/TweenRef.h"
#include "progress/EquipmentData.h"
#include "rewards/ItemWeaponControllerVorn.h"
#include "screens/BaseUIMenu.h"

class Button;
class Image;
class SceneObject;
class Template;
class Text;

class UpgradeWeaponUIControllerVorn : public BaseUIMenu, public WeaponCardHost {
 public:
  // ---- authored (node paths below this one) ----
  Button* BackBtn = nullptr;
  Button* UnlockNewWeapon = nullptr;
  Button* Upgrade = nullptr;  // never shown: weapons are not upgraded
  SceneObject* CardParent = nullptr;
  SceneObject* weaponInfors = nullptr;  // the picked weapon's panel
  Image* weaponIcon = nullptr;
  Text* WeaponText = nullptr;
  Image* QuantilyItem = nullptr;                   // the picked weapon's rarity badge
  Text* tapeCountText = nullptr;                   // tapes in hand, on the unlock button
  std::vector<std::string> quantilyWeaponSpripts;  // rarity badges, quality 1 first
  std::string dontHaveEnoughMoneyText = "You don't have enough money !";
  std::string pickAudio = "sounds/button_click";

  // ---- state ----
  ListWeaponDataVorn listWeaponData;
  ItemWeaponControllerVorn* selectedItem = nullptr;
  std::vector<ItemWeaponControllerVorn*> cards;  // in catalogue order
  bool isRandomming = false;
  bool isSettedUp = false;
  bool isFull = false;

  bool IsRandomming() const override { return isRandomming; }
  // The weapon carried this run (empty when none was picked).
  std::string SelectedWeaponID() const override;

  // First opening: builds the cards; later ones forget the pick on screen and set every card up again.
  void Init(const UIParams& initParams) override;
  void OnBackClick() override { OnBack(); }
  // Back: ignored during a roulette; otherwise home opens and this screen closes.
  void OnBack();
  // Ignored during a roulette; otherwise this screen closes and the tape screen opens with this screen's
  // name to come back to.
  void UnlockNewWeaponOnClick();
  // Weapons are not upgraded: always empty.
  std::vector<ItemWeaponControllerVorn*> CanUpgradeWeapons() const { return {}; }
  // The upgrade button and the picked weapon's panel.
  void ResetStates();
  // The roulette over `targets` (k drawn uniformly); buttons and cards are quiet until it stops.
  void RandomUpgrade(const std::vector<ItemWeaponControllerVorn*>& targets, std::function<void()> finish);

  // Fields: "BackBtn", "UnlockNewWeapon", "Upgrade", "CardParent", "weaponInfors", "weaponIcon", "WeaponText",
  // "QuantilyItem", "tapeCountText" (node paths); "itemPrefab" (card template); "listWeaponData" (weapon list
  // asset); "quantilyWeaponSpripts"; "columns", "cellSize", "spacing" (the grid); "pickAudio".
  void ReadFields(const Fields& fields) override;

  UpgradeWeaponUIControllerVorn();
  ~UpgradeWeaponUIControllerVorn() override;

 protected:
  void OnDestroy() override;

 private:
  void Lookup();
  void CreateCards();
  void OnCardSelected(ItemWeaponControllerVorn* card);
  void ShowTapeCount(int32_t count);

  struct Paths {
    std::string back = "BackButton", unlock = "UnlockButton", upgrade = "UpgradeButton", cardParent = "Cards",
                infos = "WeaponInfo", icon = "WeaponInfo/Icon", name = "WeaponInfo/Name",
                quality = "WeaponInfo/Quality", tapes = "UnlockButton/Tapes/Count";
  } paths;
  std::string itemPrefab = "ui/WeaponCard";
  std::string weaponListAsset;  // empty: the progress store's catalogue
  int columns = 3;
  float cellW = 200, cellH = 250, spaceX = 18, spaceY = 18;
  TweenRef roulette;
  uint64_t tapeSubscription = 0;
  bool looked = false;
};
