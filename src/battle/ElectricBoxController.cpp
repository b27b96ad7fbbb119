/*
 * Shows the label at set-up; on a hit, the shared item handling runs before the sound and the
 * hero's shock.
 */
#include "battle/ElectricBoxController.h"

#include "battle/BattleSound.h"
#include "battle/PlayerControllerVorn.h"

void ElectricBoxController::SetData(const EntityDataVorn& record) {
  BaseItemController::SetData(record);
  ShowLabel(true);
}

void ElectricBoxController::OnPlayerHit(PlayerControllerVorn* player) {
  BaseItemHit(player);
  PlayBattleSfx(pickUpAudio);
  if (player) player->TrapDame(this);
}
