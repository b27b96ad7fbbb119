// The hero's visible equipment on his cut-out rig: the skin (the pictures of the body parts), the armour
// pieces of the worn armour, and the weapon in hand. Follows the progress store's equipment choices.
// Authored fields: "armorCharacter" (node names; entry k holds every node of that name below this object and
// is shown for ArmorId k), "weaponCharacter" (node names, one per catalogue weapon in catalogue order),
// "skinParts" (list of {"node": name, "part": part}: the node's sprite becomes SkinMat + "/" + part).
#pragma once

#include <string>
#include <vector>

#include "platform/base/Event.h"
#include "platform/scene/Component.h"

class SpriteRenderer;
struct ArmorDataVorn;
struct SkinDataVorn;

class PlayerModel : public Component {
 public:
  std::vector<std::vector<SceneObject*>> armorCharacter;
  std::vector<SceneObject*> weaponCharacter;
  struct SkinPart {
    SpriteRenderer* renderer = nullptr;
    std::string part;
  };
  std::vector<SkinPart> meshRenderer;

  // Hides every weapon model and shows the one of that catalogue index (unknown indices show none).
  void SetWeapon(int weaponId);
  // Hides every weapon model.
  void ResetWeapon();
  // Shows the armour pieces of the armour (a negative ArmorId, or none, shows no piece).
  void RefreshArmor(const ArmorDataVorn* armor);
  // Dresses the body parts in the skin's pictures (a skin without SkinMat leaves them as they are).
  void RefreshSkin(const SkinDataVorn* skin);
  // Armour and skin from the progress store's current choice.
  void RefreshEquipment();

  void ReadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Routine WaitForProgress();
  void Resolve();

  std::vector<std::string> armorNames;
  std::vector<std::string> weaponNames;
  std::vector<std::pair<std::string, std::string>> skinNodes;
  bool resolved = false;
  uint64_t equipmentSubscription = 0;
};
