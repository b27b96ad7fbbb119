// The second family of animated enemies: the figure's own animator driven through "StateTypeVorn",
// "AttackTypeVorn" and the trigger "OnChangeStateTick", with four unarmed attack variants.
#pragma once

#include <cstdint>

#include "battle/TowerEntityController.h"

class Animator;
struct WeaponDataVorn;

enum class VornState : int32_t { Idle = 0, Attack = 1 };

struct VornAnimationKey {
  static constexpr const char* AttackTypeVorn = "AttackTypeVorn";
  static constexpr const char* StateTypeVorn = "StateTypeVorn";
  static constexpr const char* OnChangeStateTick = "OnChangeStateTick";
};

class VornAnimationController : public TowerEntityController {
 public:
  const WeaponDataVorn* currentWeaponData = nullptr;
  int32_t attackNormal = 4;
  // Declared for the animators; unused by the rules.
  int32_t totalAttackCount = 3;
  int32_t totalIdleCount = 2;
  int32_t attackType = 0;
  Animator* animator = nullptr;
  VornState currentState = VornState::Idle;

  void ChangeAnimation(VornState state);
  // Chooses an attack variant (unarmed, or from the weapon's list) and switches to the attack state.
  void AttackVorn();
  // Arms the figure with catalogue weapon `weaponID` (its attack variants only).
  void SetWeaponData(int weaponID);
  void Idle();

  void ReadFields(const Fields& fields) override;

 protected:
  void Awake() override;
};
