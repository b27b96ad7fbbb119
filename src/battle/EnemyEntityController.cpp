#include "battle/EnemyEntityController.h"
#include "battle/EnemyParts.h"
#include "platform/assets/Fields.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "battle/BattleEffect.h"
#include "battle/BattleRules.h"
#include "battle/BattleSound.h"
#include "battle/GameControllerVorn.h"
#include "battle/PlayerControllerVorn.h"
#include "battle/presentation/RallDog.h"
#include "platform/anim/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenExtensions.h"
#include "progress/DynamicDataManagerVorn.h"

namespace {
const Vec3 kEnemyDeathImpulse{0, 50, 50};
// A beaten boss falls where he stood and lies there until the win screen has covered the scene.
constexpr float kBossRemoval = 25;
constexpr float kBossFallSeconds = 0.8f;
// He falls away from the hero (a clockwise quarter turn), and lies at least this far inside the picture.
constexpr float kBossFallTurn = -90;
constexpr float kBossFallMargin = 0.3f;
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
  // A boss's own parts that change when he lies dead.
  if (isBoss) {
    shadow = gameObject()->FindRecursive("Shadow");
    held = gameObject()->FindRecursive("Gear");
    if (held) heldRest = held->transform().localEulerAngles();
  }
}

void EnemyEntityController::SetData(const EntityDataVorn& record) {
  AnimateEntityController::SetData(record);
  IsDead = false;
  killed = false;
  ChangeAnimation(EnemyAnimState::Idle);
  ShowLabel(true);
  if (ragDoll) ragDoll->TurnOnOff(false);
  transform().SetLocalScale({1, 1, 1});
  // A pooled body may have fallen over, and stood still, in an earlier level.
  transform().SetLocalEulerAngles({0, 0, 0});
  if (frozen && animator) animator->speed = animatorSpeed;
  frozen = false;
  if (shadow) shadow->SetActive(true);
  if (held) held->transform().SetLocalEulerAngles(heldRest);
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
  if (withImpulse) ragDoll->AddForce(kEnemyDeathImpulse);
}

bool EnemyEntityController::DrawnBox(Rect& box) const {
  const DrawnBounds d = DrawnBoundsOf(*gameObject());
  if (d.Empty()) return false;
  box = {d.left, d.bottom, d.right - d.left, d.top - d.bottom};
  return true;
}

void EnemyEntityController::LieDown() {
  // A dead body lies still: his figure stops in its standing pose, so that it falls and lies as measured.
  if (animator) {
    ChangeAnimation(EnemyAnimState::Idle);
    animator->Play("Idle");
    animator->Evaluate(0);
    if (!frozen) animatorSpeed = animator->speed;
    frozen = true;
    animator->speed = 0;
  }
  Transform& t = transform();
  Rect standing;
  const bool drawn = DrawnBox(standing);
  // Lying, he casts no shadow of a standing man, and what he holds lies along his body rather than
  // propping him up off the ground.
  if (shadow) shadow->SetActive(false);
  if (held) {
    Transform& h = held->transform();
    Vec3 e = h.localEulerAngles();
    e.z -= h.rotationZ() - t.rotationZ();
    h.SetLocalEulerAngles(e);
  }
  // Where he would lie if he only toppled over about the point he stands on: the turn is tried on his
  // figure, then undone for the fall to play it.
  const Vec3 upright = t.localEulerAngles();
  Rect lying;
  t.SetLocalEulerAngles({upright.x, upright.y, kBossFallTurn});
  DrawnBox(lying);
  t.SetLocalEulerAngles(upright);
  // He lies on the ground his feet stood on, and wholly in the picture: moved back towards the hero when
  // he would leave it on the side he fell to.
  Vec2 shift{0, 0};
  if (drawn) {
    shift.y = standing.y - lying.y;
    if (const Camera* camera = Camera::main()) {
      const Vec2 screen = camera->ScreenSize();
      const float halfWidth = screen.y > 0 ? camera->orthographicSize * screen.x / screen.y : 0;
      const float viewLeft = camera->transform().position().x - halfWidth + kBossFallMargin;
      const float viewRight = camera->transform().position().x + halfWidth - kBossFallMargin;
      if (lying.x + lying.w > viewRight) shift.x = viewRight - (lying.x + lying.w);
      if (lying.x + shift.x < viewLeft) shift.x = viewLeft - lying.x;
    }
  }
  SceneObject* self = gameObject();
  const Vec3 at = t.position();
  DOLocalRotate(self, {0, 0, kBossFallTurn}, kBossFallSeconds).SetEase(Ease::OutBounce).SetTarget(self->Id());
  DOMove(self, {at.x + shift.x, at.y + shift.y, at.z}, kBossFallSeconds).SetEase(Ease::OutQuad).SetTarget(self->Id());
}

Routine EnemyEntityController::DeathSequence() {
  // The boss topples over where he stood, in view with his broken tower; the others are knocked away.
  ShowLabel(false);
  TurnOffAllWeapon();
  if (isBoss) {
    LieDown();
  } else
    RagdollOn(true);
  PlayEffect(particlesDie);
  co_await WaitForSeconds(isBoss ? kBossRemoval : kEnemyRemoval);
  if (ragDoll) ragDoll->TurnOnOff(true);
  ShowLabel(false);
  gameObject()->SetActive(false);
}
