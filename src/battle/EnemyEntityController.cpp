#include "battle/EnemyEntityController.h"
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
#include "platform/tween/TweenExtensions.h"
#include "progress/DynamicDataManagerVorn.h"

namespace {
const Vec3 kDeathImpulse{0, 50, 50};
// A beaten boss falls where he stood and lies there until the win screen has covered the scene.
constexpr float kBossRemoval = 25;
constexpr float kBossFallSeconds = 0.8f;
// Turned about his middle, the lying boss is drawn back and down so that he lies on the ground in view.
constexpr float kBossFallDrawBack = 2.5f;
constexpr float kBossFallDrop = 2.2f;
constexpr float kEnemyRemoval = 3;
}  // namespace

void EnemyEntityController::ReadFields(const Fields& fields) {
  AnimateEntityController::ReadFields(fields);
  fields.Read("dieAudio", dieAudio);
  fields.Read("winAudio", winAudio);
  fields.Read("attackAudio", attackAudio);
  fields.Read("achievementID", achievementID);
  fields.Read("isBoss", isBoss);
  fields.Read("ragDoll", ragDollPath);
  particlesDiePath = fields.String("particlesDie", "Fx/Die");
}

void EnemyEntityController::Awake() {
  AnimateEntityController::Awake();
  FindEnemyDeathParts(gameObject(), ragDollPath, particlesDiePath, ragDoll, particlesDie);
}

void EnemyEntityController::SetData(const EntityDataVorn& record) {
  AnimateEntityController::SetData(record);
  IsDead = false;
  killed = false;
  ChangeAnimation(EnemyAnimState::Idle);
  ShowLabel(true);
  if (ragDoll) ragDoll->TurnOnOff(false);
  transform().SetLocalScale({1, 1, 1});
  // A pooled body may have fallen over in an earlier level.
  transform().SetLocalEulerAngles({0, 0, 0});
}

void EnemyEntityController::OnPlayerHit(PlayerControllerVorn* player) {
  if (!player) return;
  const FightResult fight = Fight(currentData, player->playerHP);
  TowerEntityController::OnPlayerHit(player);
  if (isBoss)
    player->AttackBoss(this);
  else
    player->Attack(this);
  if (fight.enemyDefeated) {
    IsDead = true;
    player->SetPlayerHP(fight.afterFight);
    return;
  }
  if (fight.heroDefeated) ReportHeroBeaten();
  player->SetPlayerHP(fight.afterFight);
  PlayBattleSfx(attackAudio);
  const std::string gloat = winAudio;
  DOVirtualDelayedCall(1.25f, [gloat] { PlayBattleSfx(gloat); }).SetTarget(gameObject()->Id());
  EnemyAttack();
}

void EnemyEntityController::DoHitAnimation() { EnemyAttack(); }

void EnemyEntityController::OnPassed() {
  if (IsDead) Kill();
}

void EnemyEntityController::Kill() {
  // Passed once per fight: a second pass of the same body must not count a second goal.
  if (killed) return;
  killed = true;
  PlayBattleSfx(dieAudio);
  if (auto* game = GameControllerVorn::Ins()) game->ReachGameTarget();
  StartCoroutine(DeathSequence());
  if (!achievementID.empty())
    if (auto* progress = DynamicDataManagerVorn::Ins()) progress->CompleteAchievement(achievementID, 1);
}

void EnemyEntityController::RagdollOn(bool withImpulse) {
  if (!ragDoll) return;
  ragDoll->TurnOnOff(true);
  if (withImpulse) ragDoll->AddForce(kDeathImpulse);
}

Routine EnemyEntityController::DeathSequence() {
  // The boss topples over where he stood, in view with his broken tower; the others are knocked away.
  if (isBoss) {
    // He falls away from the hero.
    SceneObject* self = gameObject();
    DOLocalRotate(self, {0, 0, -90}, kBossFallSeconds).SetEase(Ease::OutBounce).SetTarget(self->Id());
    const Vec3 at = transform().position();
    DOMove(self, {at.x - kBossFallDrawBack, at.y - kBossFallDrop, at.z}, kBossFallSeconds)
        .SetEase(Ease::OutQuad)
        .SetTarget(self->Id());
  } else
    RagdollOn(true);
  PlayEffect(particlesDie);
  ShowLabel(false);
  TurnOffAllWeapon();
  co_await WaitForSeconds(isBoss ? kBossRemoval : kEnemyRemoval);
  if (ragDoll) ragDoll->TurnOnOff(true);
  ShowLabel(false);
  gameObject()->SetActive(false);
}
