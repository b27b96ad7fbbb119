/*
 * Carries an item from set-up to disappearance. SetData makes a reused item visible and unpassed
 * again; OnPlayerHit runs BaseItemHit, which marks it passed and starts FadeOut. The delayed hide
 * and the picture fades are separate tweens, so both have to be stopped before reuse.
 */
#include "battle/BaseItemController.h"

#include <nlohmann/json.hpp>

#include "battle/GameControllerVorn.h"
#include "battle/PlayerControllerVorn.h"
#include "platform/assets/Fields.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/tween/TweenManager.h"

void BaseItemController::ReadFields(const Fields& fields) {
  TowerEntityController::ReadFields(fields);
  fields.Read("pickUpAudio", pickUpAudio);
}

void BaseItemController::Awake() {
  TowerEntityController::Awake();
  if (images.empty()) gameObject()->GetComponentsInChildren(images, true);
}

void BaseItemController::SetData(const EntityDataVorn& record) {
  TowerEntityController::SetData(record);
  // A pooled item used in an earlier level may still be waiting to hide itself.
  pendingDeactivation.Kill();
  IsPassed = false;
  for (SpriteRenderer* image : images) {
    // FadeOut files its fades under the same object ids; one left running would lower the alpha
    // again after the reset to white.
    engine().tweens().KillTarget(image->gameObject()->Id());
    image->color = Color::White();
  }
}

void BaseItemController::BaseItemHit(PlayerControllerVorn* player) {
  TowerEntityController::OnPlayerHit(player);
  // Set before FadeOut, which returns at once while IsPassed is false.
  IsPassed = true;
  if (player) player->PickUp(this);
  FadeOut();
  if (currentData.IsTarget)
    if (auto* game = GameControllerVorn::Ins()) game->ReachGameTarget();
}

void BaseItemController::OnPlayerHit(PlayerControllerVorn* player) { BaseItemHit(player); }

void BaseItemController::FadeOut() {
  if (!IsPassed) return;
  // A repeated call restarts the 0.2 s wait.
  pendingDeactivation.Kill();
  pendingDeactivation = DOVirtualDelayedCall(0.2f, [this] { gameObject()->SetActive(false); });
  for (SpriteRenderer* image : images) {
    DOFade([image] { return image->color.a; }, [image](float a) { image->color.a = a; }, 0.0f, 0.2f)
        .SetTarget(image->gameObject()->Id());
  }
}
