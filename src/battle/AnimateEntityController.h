// An animated figure standing on a floor (enemies, bosses, the princess): drives the figure's state-machine
// animator through the integer "StateType" and the trigger "OnChangeState", chooses attack variants, and
// may carry a random catalogue weapon.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "battle/TowerEntityController.h"

class Animator;
struct WeaponDataVorn;

enum class EnemyAnimState : int32_t { Idle = 0, Attack = 1, Hit = 2 };

// Parameter names of the enemy animator.
struct EnemyAnimationKey {
  static constexpr const char* StateEnemyType = "StateType";
  static constexpr const char* AttackType = "AttackType";
  static constexpr const char* OnChangeState = "OnChangeState";
  // Declared for the animators; no rule sets it.
  static constexpr const char* HitType = "HitType";
};

class AnimateEntityController : public TowerEntityController {
 public:
  int32_t totalAttackNormalCount = 2;
  // The weapon carried (a catalogue record), or nullptr.
  const WeaponDataVorn* weaponData = nullptr;
  // Weapon models, one per catalogue weapon, in catalogue order (children named in "weaponCharacter").
  std::vector<SceneObject*> weaponCharacter;
  Animator* animator = nullptr;
  int32_t attackType = 0;
  EnemyAnimState currentState = EnemyAnimState::Idle;
  int32_t randWeapon = 0;

  // Base set-up, then the weapon draw.
  void SetData(const EntityDataVorn& record) override;
  void ChangeAnimation(EnemyAnimState state);
  // Chooses an attack variant and switches to the attack state.
  void EnemyAttack();
  // Plays the animator state "Fly" at once.
  void OnFly();
  void Idle();
  void TurnOffAllWeapon();

  void ReadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  // The weapon draw: a random catalogue index; only a record with IsWeapon and Index 0 is armed.
  void DrawWeapon();

 private:
  std::vector<std::string> weaponPaths;
};
