/*
 * Runs an enemy's side of a fight and its death. A hit works out the result from both powers, lets
 * the hero strike and take his new power, then either marks the enemy dead or has it strike back.
 * The death itself waits for OnPassed, which calls Kill for the sounds, the report to the game,
 * the timed removal and the achievement. SetData clears both death flags for a new record.
 */
#include "battle/VornEnemyEntityController.h"
#include "battle/EnemyParts.h"
#include "platform/assets/Fields.h"

#include <nlohmann/json.hpp>

#include "battle/BattleEffect.h"
#include "battle/BattleRules.h"
#include "battle/BattleSound.h"
#include "battle/GameControllerVorn.h"
#include "battle/PlayerControllerVorn.h"
#include "battle/presentation/RallDog.h"
#include "platform/scene/SceneObject.h"
#include "progress/DynamicDataManagerVorn.h"

void VornEnemyEntityController::ReadFields(const Fields& fields) {
  VornAnimationController::ReadFields(fields);
  fields.Read("dieAudio", dieAudio);
  fields.Read("winAudio", winAudio);
  fields.Read("achievementID", achievementID);
  fields.Read("ragDoll", ragDollPath);
  particlesDiePath = fields.String("particlesDie", "Fx/Die");
}

void VornEnemyEntityController::Awake() {
  VornAnimationController::Awake();
  FindEnemyDeathParts(gameObject(), ragDollPath, particlesDiePath, ragDoll, particlesDie);
}

void VornEnemyEntityController::SetData(const EntityDataVorn& record) {
  TowerEntityController::SetData(record);
  IsDead = false;
  killed = false;
  Idle();
  ShowLabel(true);
  if (ragDoll) ragDoll->TurnOnOff(false);
  transform().SetLocalScale({1, 1, 1});
}

void VornEnemyEntityController::OnPlayerHit(PlayerControllerVorn* player) {
  if (!player) return;
  // Worked out before SetPlayerHP below replaces the hero's power, which the result depends on.
  const FightResult fight = Fight(currentData, player->playerHP);
  TowerEntityController::OnPlayerHit(player);
  player->Attack(this);
  player->SetPlayerHP(fight.afterFight);
  if (fight.enemyDefeated) {
    // Only marks the death: no counter-attack is played, and the label stays until DeathSequence
    // hides it.
    IsDead = true;
    return;
  }
  if (fight.heroDefeated) ReportHeroBeaten();
  ShowLabel(false);
  AttackVorn();
}

void VornEnemyEntityController::OnPassed() {
  if (IsDead) Kill();
}

void VornEnemyEntityController::Kill() {
  // IsDead stays true after the death, so without this second flag a repeated OnPassed would
  // report the target and start the sequence again.
  if (killed) return;
  killed = true;
  PlayBattleSfx(dieAudio);
  PlayBattleSfx(winAudio);
  if (auto* game = GameControllerVorn::Ins()) game->ReachGameTarget();
  StartCoroutine(DeathSequence());
  if (!achievementID.empty())
    if (auto* progress = DynamicDataManagerVorn::Ins()) progress->CompleteAchievement(achievementID, 1);
}

Routine VornEnemyEntityController::DeathSequence() {
  if (ragDoll) ragDoll->TurnOnOff(true);
  PlayEffect(particlesDie);
  co_await WaitForSeconds(3);
  if (ragDoll) ragDoll->TurnOnOff(true);
  ShowLabel(false);
  gameObject()->SetActive(false);
}
