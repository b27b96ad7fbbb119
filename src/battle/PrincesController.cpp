#include "battle/PrincesController.h"

#include "battle/GameControllerVorn.h"
#include "battle/PlayerControllerVorn.h"
#include "progress/DynamicDataManagerVorn.h"
#include "progress/RewardDatabases.h"

void PrincesController::SetData(const EntityDataVorn& record) {
  AnimateEntityController::SetData(record);
  ShowLabel(false);
  // She waits struggling in her attack pose until she is freed.
  EnemyAttack();
}

void PrincesController::OnPlayerHit(PlayerControllerVorn* player) {
  if (auto* progress = DynamicDataManagerVorn::Ins()) {
    progress->SetGirlWasSave(progress->GirlWasSave() + 1);
    // The rescue achievement shows on the trophies screen; nothing else could ever advance it.
    progress->CompleteAchievement(AchievementKeysVorn::RescueRovev, 1);
  }
  TowerEntityController::OnPlayerHit(player);
  if (auto* game = GameControllerVorn::Ins()) {
    game->isSavePrinces = true;
    game->GetPrincess();
    game->ReachGameTarget();
  }
  EnemyAttack();
  if (player) player->PickUp(this);
}
