/*
 * Touching the key counts its goal before the unlock starts; the key's FadeOut is handed over as a
 * callback.
 */
#include "battle/KeyUnlockController.h"

#include "battle/GameControllerVorn.h"

void KeyUnlockController::OnPlayerHit(PlayerControllerVorn*) {
  IsPassed = true;
  GameControllerVorn* game = GameControllerVorn::Ins();
  if (!game) return;
  if (currentData.IsTarget) game->ReachGameTarget();
  game->UnlockFloor(currentData.Special, gameObject(), [this] { FadeOut(); });
}
