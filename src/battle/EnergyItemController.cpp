/*
 * Finds the shield's renderer once on waking, then picks its picture from the selected skin at
 * each set-up, so a skin changed in between shows the next time the item is set up. A hit runs the
 * shared item handling before the sound and the hero's effect.
 */
#include "battle/EnergyItemController.h"

#include <nlohmann/json.hpp>

#include "battle/BattleSound.h"
#include "battle/PlayerControllerVorn.h"
#include "platform/assets/Fields.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "progress/DynamicDataManagerVorn.h"

void EnergyItemController::ReadFields(const Fields& fields) {
  BaseItemController::ReadFields(fields);
  fields.Read("shieldImage", shieldImagePath);
  fields.Read("listShieldSprite", listShieldSprite);
}

void EnergyItemController::Awake() {
  BaseItemController::Awake();
  if (!shieldImage && !shieldImagePath.empty())
    if (SceneObject* o = gameObject()->FindOrNull(shieldImagePath)) shieldImage = o->GetComponent<SpriteRenderer>();
}

void EnergyItemController::SetData(const EntityDataVorn& record) {
  BaseItemController::SetData(record);
  ShowLabel(true);
  const DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
  const SkinDataVorn* skin = progress ? progress->SelectedSkinData() : nullptr;
  if (!shieldImage || !skin) return;
  // With three listed sprites, index 2 takes the last one, while 3 or -1 falls through to the
  // skin's own ShieldSprite; if that is empty too, the picture stays as it was.
  if (skin->Index >= 0 && skin->Index < static_cast<int>(listShieldSprite.size()))
    shieldImage->SetSprite(listShieldSprite[static_cast<size_t>(skin->Index)]);
  else if (!skin->ShieldSprite.empty())
    shieldImage->SetSprite(skin->ShieldSprite);
}

void EnergyItemController::OnPlayerHit(PlayerControllerVorn* player) {
  BaseItemHit(player);
  PlayBattleSfx(pickUpAudio);
  if (player) player->PlayEffect(EffectType::PowerUp);
}
