// The hero's equipment on his rig.
#include "battle/presentation/PlayerModel.h"

#include <nlohmann/json.hpp>

#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "progress/DynamicDataManagerVorn.h"

namespace {
// Every node of that name in the subtree, the root included.
void CollectNamed(SceneObject* node, const std::string& name, std::vector<SceneObject*>& out) {
  // A match does not end the descent, so nodes of the same name nested inside each other are
  // collected too, parents before children.
  if (node->name() == name) out.push_back(node);
  for (int i = 0; i < node->childCount(); ++i) CollectNamed(node->GetChild(i), name, out);
}
}  // namespace

// Turns the authored names into node pointers, once for each reading of the fields. Armour and
// weapon lists are looked up by index, so a missing name still takes a slot there; skin parts are
// only walked through, so a missing one is dropped.
void PlayerModel::Resolve() {
  if (resolved) return;
  resolved = true;
  SceneObject* self = gameObject();
  armorCharacter.clear();
  for (const std::string& name : armorNames) {
    std::vector<SceneObject*> pieces;
    CollectNamed(self, name, pieces);
    if (pieces.empty()) Console::LogError("PlayerModel on " + self->name() + ": no armour node " + name);
    // Pushed even when empty: entry k has to stay at index k, or every later ArmorId would show
    // the wrong pieces.
    armorCharacter.push_back(std::move(pieces));
  }
  weaponCharacter.clear();
  for (const std::string& name : weaponNames) {
    SceneObject* w = self->FindRecursive(name);
    if (!w) Console::LogError("PlayerModel on " + self->name() + ": no weapon node " + name);
    // A null holds the place of a missing weapon, which is why the users of this list test each
    // entry.
    weaponCharacter.push_back(w);
  }
  meshRenderer.clear();
  for (const auto& [node, part] : skinNodes) {
    // The object's own name is tried first, so a skin part can also sit on the root.
    SceneObject* o = self->name() == node ? self : self->FindRecursive(node);
    SpriteRenderer* r = o ? o->GetComponent<SpriteRenderer>() : nullptr;
    if (!r) {
      Console::LogError("PlayerModel on " + self->name() + ": no skin part " + node);
      continue;
    }
    meshRenderer.push_back({r, part});
  }
}

void PlayerModel::ResetWeapon() {
  for (SceneObject* w : weaponCharacter)
    if (w) w->SetActive(false);
}

void PlayerModel::SetWeapon(int weaponId) {
  ResetWeapon();
  // Every weapon is already hidden here, so an index out of range or a null slot leaves the hero
  // empty-handed.
  if (weaponId < 0 || weaponId >= static_cast<int>(weaponCharacter.size()) ||
      !weaponCharacter[static_cast<size_t>(weaponId)]) {
    Console::LogError("PlayerModel: no weapon model " + std::to_string(weaponId));
    return;
  }
  SceneObject* model = weaponCharacter[static_cast<size_t>(weaponId)];
  // The catalogue's picture wins over the authored one, so a renamed weapon picture still shows.
  if (DynamicDataManagerVorn* store = DynamicDataManagerVorn::Ins()) {
    const auto& list = store->weaponData.datas;
    // The catalogue may be shorter than the list of models; a model beyond its end keeps the
    // authored picture.
    if (weaponId < static_cast<int>(list.size()) && !list[static_cast<size_t>(weaponId)].ModelSprite.empty())
      if (auto* r = model->GetComponent<SpriteRenderer>())
        r->SetSprite(list[static_cast<size_t>(weaponId)].ModelSprite);
  }
  model->SetActive(true);
}

// All pieces are hidden before the armour is looked at, so each early return leaves none showing.
// With two entries, ArmorId 1 shows the second and ArmorId 2 is logged.
void PlayerModel::RefreshArmor(const ArmorDataVorn* armor) {
  for (auto& pieces : armorCharacter)
    for (SceneObject* p : pieces) p->SetActive(false);
  if (!armor || armor->ArmorId < 0) return;
  if (armor->ArmorId >= static_cast<int>(armorCharacter.size())) {
    Console::LogError("PlayerModel: no armour model " + std::to_string(armor->ArmorId));
    return;
  }
  for (SceneObject* p : armorCharacter[static_cast<size_t>(armor->ArmorId)]) p->SetActive(true);
}

void PlayerModel::RefreshSkin(const SkinDataVorn* skin) {
  if (!skin || skin->SkinMat.empty()) return;
  // The sprite name is joined from both halves: SkinMat "a" and part "head" give "a/head".
  for (const SkinPart& part : meshRenderer) part.renderer->SetSprite(skin->SkinMat + "/" + part.part);
}

void PlayerModel::RefreshEquipment() {
  DynamicDataManagerVorn* store = DynamicDataManagerVorn::Ins();
  if (!store) return;
  RefreshArmor(store->SelectedArmorData());
  RefreshSkin(store->SelectedSkinData());
}

void PlayerModel::Awake() { Resolve(); }

void PlayerModel::Start() { StartCoroutine(WaitForProgress()); }

// Polls once a frame until the store exists and has its data, since equipment read earlier would
// not be the player's choice. The closing ResetWeapon also hides a weapon that was set during the
// wait.
Routine PlayerModel::WaitForProgress() {
  while (!DynamicDataManagerVorn::Ins() || !DynamicDataManagerVorn::Ins()->IsDataLoaded) co_await NextFrame{};
  DynamicDataManagerVorn* store = DynamicDataManagerVorn::Ins();
  // Zero stands for no subscription, so the handler is added once.
  if (!equipmentSubscription) equipmentSubscription = store->OnChangeEquipment.Add([this] { RefreshEquipment(); });
  RefreshEquipment();
  ResetWeapon();
}

// The handler captures this component, so it has to leave the event before the component is gone.
// The store may have gone first, hence the test.
void PlayerModel::OnDestroy() {
  if (equipmentSubscription)
    if (DynamicDataManagerVorn* store = DynamicDataManagerVorn::Ins())
      store->OnChangeEquipment.Remove(equipmentSubscription);
  equipmentSubscription = 0;
}

void PlayerModel::ReadFields(const Fields& f) {
  f.Read("armorCharacter", armorNames);
  f.Read("weaponCharacter", weaponNames);
  if (f.Has("skinParts")) {
    // Each part names its node, and the skin part drawn there when that differs from the node's name.
    std::vector<std::pair<std::string, std::string>> nodes;
    for (const Fields& p : f.List("skinParts")) {
      std::string node;
      if (!p.Read("node", node)) {
        // An entry without a node is skipped silently; one whose node has the wrong kind of value
        // is reported.
        if (!p.Has("node")) p.Mistyped("node", "a node path");
        continue;
      }
      nodes.emplace_back(node, p.String("part", node));
    }
    // Only a real list replaces the earlier parts; an empty list clears them.
    if (f.IsList("skinParts")) skinNodes = std::move(nodes);
  }
  // The names may have changed, so the next Resolve must build its lists again.
  resolved = false;
}
