// Drives the hero's state-machine animator: each call sets the state number (and the variant of attacks,
// combos and moves) and fires the change trigger; it also knows the weapon in hand, whose attack variants,
// combo and sounds replace the unarmed ones.
// Authored fields: "animator" (path below this object; default: the Animator here or below), "attackNormal",
// "comboNum", "totalAttackCount", "totalIdleCount", "audioPlayerNormalAttack" (sound names).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/presentation/CharacterAnimation.h"
#include "platform/scene/Component.h"
#include "progress/EquipmentData.h"

class Animator;

class PlayerAnimationController : public Component {
 public:
  int32_t attackNormal = 4;  // unarmed attack variants
  int32_t comboNum = 2;      // unarmed combo variants, and how many unarmed attack sounds are drawn from
  int32_t totalAttackCount = 3;
  int32_t totalIdleCount = 2;
  std::vector<std::string> audioPlayerNormalAttack;
  int32_t attackType = 0;  // the last attack variant
  int32_t comboType = 0;   // the last combo variant
  CharacterAnimState currentState = CharacterAnimState::Idle;

  // The weapon in hand, or nullptr.
  const WeaponDataVorn* CurrentWeaponData() const { return currentWeaponData ? &*currentWeaponData : nullptr; }
  Animator* animator() const { return anim; }
  void SetAnimator(Animator* a) { anim = a; }

  // Sets "StateType" to the state and fires "OnChangeState".
  void ChangeAnimation(CharacterAnimState state);
  // "IdleType" 0, then Idle.
  void Idle();
  // A random unarmed variant in [0, attackNormal), or a random one of the weapon's AttackType list.
  void Attack();
  // A random unarmed combo in [0, comboNum), or the weapon's ComboType.
  void ComboAttack();
  // "MoveType" = step (1 trap shock, 2 sweep slide, 3 pick-up), then Move.
  void Move(int step);
  void Run();
  void Win();
  void Lose();
  void Drag();
  void Break();
  void OpenChest();
  // The catalogue weapon at that index becomes the weapon in hand (an unknown index is logged: none).
  void SetWeaponData(int weaponID);
  void SetWeaponData(const WeaponDataVorn& weapon) { currentWeaponData = weapon; }
  void RemoveWeapon() { currentWeaponData.reset(); }
  // The swing sound: a random unarmed sound, or a random one of the weapon's AttackAudio.
  void PlaySound();
  // The sound PlaySound would play for a draw (exposed so the choice can be checked without audio).
  std::string PickAttackSound();

  void ReadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  Animator* anim = nullptr;
  std::string animatorPath;
  std::optional<WeaponDataVorn> currentWeaponData;
};
