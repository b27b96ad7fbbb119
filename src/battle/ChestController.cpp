#include "battle/ChestController.h"

#include <nlohmann/json.hpp>

#include "battle/BattleEffect.h"
#include "battle/BattleRules.h"
#include "battle/GameControllerVorn.h"
#include "battle/LevelKinds.h"
#include "battle/PlayerControllerVorn.h"
#include "battle/presentation/AddCoinTextController.h"
#include "core/PoolObjectsController.h"
#include "platform/assets/Fields.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Template.h"
#include "progress/DynamicDataManagerVorn.h"

void ChestController::ReadFields(const Fields& fields) {
  BaseItemController::ReadFields(fields);
  fields.Read("addCoinText", addCoinText);
  fields.Read("chestImage", chestImagePath);
  fields.Read("chestEffect", chestEffectPath);
  fields.Read("unlockParticle", unlockParticlePath);
  fields.Read("spawnCoinTextPosition", coinAnchorPath);
  fields.Read("ChestNotOpen", notOpenPath);
  fields.Read("chestSprites", chestSprites);
}

void ChestController::Awake() {
  BaseItemController::Awake();
  SceneObject* self = gameObject();
  if (SceneObject* o = self->FindOrNull(chestImagePath)) chestImage = o->GetComponent<SpriteRenderer>();
  chestEffect = self->FindOrNull(chestEffectPath);
  if (SceneObject* o = self->FindOrNull(unlockParticlePath)) unlockParticle = o->GetComponent<BattleEffect>();
  SceneObject* anchor = self->FindOrNull(coinAnchorPath);
  spawnCoinTextPosition = anchor ? &anchor->transform() : &transform();
  ChestNotOpen = self->FindOrNull(notOpenPath);
}

void ChestController::SetData(const EntityDataVorn& record) {
  BaseItemController::SetData(record);
  coinTextShown = 0;
  if (chestImage && !chestSprites.empty()) chestImage->SetSprite(chestSprites[0]);
  if (chestEffect) chestEffect->SetActive(false);
  ShowLabel(false);
  if (ChestNotOpen) ChestNotOpen->SetActive(true);
}

void ChestController::OnPlayerHit(PlayerControllerVorn* player) {
  if (player) player->PickUp(this);
  GameControllerVorn* game = GameControllerVorn::Ins();
  if (game && KindOf(game->curMap.MapType).heroOpensChests) game->OpenChestAnim();
  if (game) game->ReachGameTarget();
  StartCoroutine(OpenAfterHit());
}

Routine ChestController::OpenAfterHit() {
  co_await WaitForSecondsRealtime(0.5f);
  Unlock();
  SpawnCoinText();
  co_await WaitForSecondsRealtime(0.5f);
  FadeOut();
}

void ChestController::OnPassed() {
  if (auto* progress = DynamicDataManagerVorn::Ins()) progress->AddNumCoin(currentData.Value);
  IsPassed = true;
  StartCoroutine(OpenAfterPass());
}

Routine ChestController::OpenAfterPass() {
  co_await NextFrame{};
  Unlock();
  SpawnCoinText();
  co_await WaitForSecondsRealtime(0.5f);
  FadeOut();
}

void ChestController::Unlock() {
  isLocked = false;
  if (chestImage && chestSprites.size() > 1) chestImage->SetSprite(chestSprites[1]);
  if (chestEffect) chestEffect->SetActive(true);
  PlayEffect(unlockParticle);
  if (ChestNotOpen) ChestNotOpen->SetActive(false);
}

void ChestController::SpawnCoinText() {
  ++coinTextShown;
  auto tpl = addCoinText.empty() ? nullptr : Template::Load(addCoinText);
  PoolObjectsController* pool = PoolObjectsController::Ins();
  if (!tpl || !pool) return;
  if (auto* number = pool->SpawnObject<AddCoinTextController>(tpl.get())) {
    number->SetUp(spawnCoinTextPosition, currentData.Value);
    number->transform().SetLocalScale({1, 1, 1});
  }
}
