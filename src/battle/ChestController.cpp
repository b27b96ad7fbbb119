#include "battle/ChestController.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "battle/BattleEffect.h"
#include "battle/BattleRules.h"
#include "battle/FloorControllerVorn.h"
#include "battle/GameControllerVorn.h"
#include "battle/LevelKinds.h"
#include "battle/PlayerControllerVorn.h"
#include "battle/presentation/AddCoinTextController.h"
#include "core/PoolObjectsController.h"
#include "platform/assets/Fields.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"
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
    // Once its text can be measured: set up again from beside the chest where, over it, it would cover a
    // number on its way up (the hero's, who stands by the chest, or a figure's of the floor above).
    if (PlaceCoinNumber(number)) number->SetUp(spawnCoinTextPosition, currentData.Value);
  }
}

bool ChestController::PlaceCoinNumber(AddCoinTextController* number) {
  const GameControllerVorn* game = GameControllerVorn::Ins();
  const TextRenderer* text = number ? number->text() : nullptr;
  if (!game || !text || !spawnCoinTextPosition || spawnCoinTextPosition == &transform()) return false;
  // The anchor is shared by this chest's numbers: while one is still on its way it stays where it is.
  for (int i = 0; i < spawnCoinTextPosition->childCount(); ++i) {
    const Transform* other = spawnCoinTextPosition->GetChild(i);
    if (other != &number->transform() && other->gameObject()->activeInHierarchy()) return false;
  }
  if (!coinAnchorHomeKnown) {
    coinAnchorHome = spawnCoinTextPosition->localPosition();
    coinAnchorHomeKnown = true;
  }
  spawnCoinTextPosition->SetLocalPosition(coinAnchorHome);
  // The number and its coin picture, centred where it starts.
  const Rect label = FloorControllerVorn::LabelBounds(text);
  const Vec2 size{label.w + kCoinPictureWidth, label.h};
  const Vec3 home = spawnCoinTextPosition->position();
  if (coinRise < 0) coinRise = number->distance;
  const float scale = std::fabs(spawnCoinTextPosition->lossyScale().y);
  const std::vector<Vec2> starts{
      {home.x, home.y - size.y}, {home.x, home.y}, {home.x - size.x, home.y}, {home.x + size.x, home.y}};
  const std::vector<Rect> others = game->PowerLabelBounds(true);
  // From in front of the chest, or over it, or beside it: the whole rise where a place is clear for it, else
  // a short one, else the whole rise from in front of the chest (the hero's label, over his shoulder beside
  // the chest, is seldom in the way there).
  Vec2 at = starts.front();
  float rise = coinRise;
  for (float r : {coinRise, kShortRise}) {
    const auto clear = std::find_if(starts.begin(), starts.end(), [&](Vec2 c) {
      return FloorControllerVorn::RiseIsClear(size, r * scale, c, others);
    });
    if (clear == starts.end()) continue;
    at = *clear;
    rise = r;
    break;
  }
  number->distance = rise;
  spawnCoinTextPosition->SetPosition({at.x, at.y, home.z});
  return true;
}
