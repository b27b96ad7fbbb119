// One weapon card of the weapon roster and the tape screen: the weapon's picture on its rarity background
// when owned, a lock when not, and a mark while it is the picked (or highlighted) one. The screen that
// holds the card says whether a roulette is running and which weapon is picked.
#pragma once

#include <string>
#include <vector>

#include "platform/base/Event.h"
#include "platform/base/Math.h"
#include "progress/EquipmentData.h"
#include "screens/BaseUIMenu.h"

class Button;
class Image;
class SceneObject;
class Text;

// What a card asks of the screen it stands on.
class WeaponCardHost {
 public:
  virtual ~WeaponCardHost() = default;
  // Cards ignore taps while a roulette runs over them.
  virtual bool IsRandomming() const = 0;
  // ID of the weapon shown as picked (empty: none).
  virtual std::string SelectedWeaponID() const = 0;
};

class ItemWeaponControllerVorn : public BaseUIComp {
 public:
  // ---- authored (node paths below this one) ----
  Image* WeaponIcon = nullptr;
  Image* bgImage = nullptr;
  SceneObject* selectedTag = nullptr;
  SceneObject* dmgFrame = nullptr;  // the plate under the weapon's name, shown on owned cards
  Text* dmgText = nullptr;          // the weapon's name
  Text* levelText = nullptr;        // left as authored
  SceneObject* lockMark = nullptr;  // shown on locked cards
  Button* itemBtn = nullptr;
  // Backgrounds of owned cards by rarity (quality 1 first), and the background of a locked card.
  std::vector<std::string> bgSprites;
  std::string bgLockSprite;

  // Run when the card becomes the picked one, before its mark shows.
  Event<ItemWeaponControllerVorn*> OnSelect;
  bool isSelected = false;
  WeaponDataVorn CurrentData;
  WeaponCardHost* currentController = nullptr;
  // Cards on the tape screen only show; they cannot be picked.
  bool pickable = true;

  // Shows `record` on the card for `screen`.
  void Setup(const WeaponDataVorn& record, WeaponCardHost* screen);
  // The look from the record and the store: owned or locked, picked or not.
  void ResetState();
  // true: runs OnSelect first; then the mark and isSelected follow `value`.
  void Select(bool value);
  // Owns (and wears) the weapon, then shows it owned.
  void UnLock();
  // Only the mark: the roulette's highlight.
  void ActiveSelection(bool value);
  bool IsLocked() const;

  // Places the card `index` of `count` in a grid centred on its parent, filled row by row from the top with
  // a short last row centred too.
  static void PlaceInGrid(SceneObject* card, int index, int count, int columns, Vec2 cell, Vec2 spacing);

  // Fields: "WeaponIcon", "bgImage", "selectedTag", "dmgFrame", "dmgText", "levelText", "lockMark", "itemBtn"
  // (node paths), "bgSprites" (names), "bgLockSprite".
  void ReadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  void Lookup();
  void OnClick();

  std::string iconPath = "Icon", bgPath = "", tagPath = "Selected", framePath = "NamePlate",
              dmgTextPath = "NamePlate/Name", levelTextPath, lockPath = "Lock", buttonPath = "Hit";
  bool looked = false;
  bool bound = false;
};
