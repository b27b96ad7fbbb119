/*
 * SetData picks the weapon index and OnPlayerHit later passes that stored index to the game, so
 * the icon shown and the weapon given agree.
 */
#include "battle/HammerController.h"

#include <nlohmann/json.hpp>

#include "battle/BattleSound.h"
#include "battle/GameControllerVorn.h"
#include "battle/PlayerControllerVorn.h"
#include "platform/assets/Fields.h"
#include "platform/base/Random.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "progress/DynamicDataManagerVorn.h"

namespace {
// The weapon item whose icon shows the weapon it gives.
constexpr int kIconWeaponIndex = 6;
}  // namespace

void HammerController::ReadFields(const Fields& fields) {
  BaseItemController::ReadFields(fields);
  fields.Read("weaponIcon", weaponIconPath);
}

void HammerController::Awake() {
  BaseItemController::Awake();
  // An icon already assigned is kept; when the path finds no object, weaponIcon stays null and
  // SetData leaves the sprite alone.
  if (!weaponIcon && !weaponIconPath.empty())
    if (SceneObject* o = gameObject()->FindOrNull(weaponIconPath)) weaponIcon = o->GetComponent<SpriteRenderer>();
}

void HammerController::SetData(const EntityDataVorn& record) {
  BaseItemController::SetData(record);
  const DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
  int count = progress ? static_cast<int>(progress->weaponData.datas.size()) : 0;
  // Without a manager or with an empty catalogue the id is 0, and the count check below stops it
  // indexing an empty list.
  weaponId = count > 0 ? Random::Global().Range(0, count) : 0;
  if (record.Index == kIconWeaponIndex && weaponIcon && count > 0)
    weaponIcon->SetSprite(progress->weaponData.datas[static_cast<size_t>(weaponId)].Avatar);
}

void HammerController::OnPlayerHit(PlayerControllerVorn* player) {
  BaseItemHit(player);
  PlayBattleSfx(pickUpAudio);
  IsPassed = true;
  // The item counts as passed even when there is no game controller.
  if (auto* game = GameControllerVorn::Ins()) {
    game->SetWeaponAnim(weaponId);
    game->GetWeaponAttackAnim(weaponId);
  }
}
