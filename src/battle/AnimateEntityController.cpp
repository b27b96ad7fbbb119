/*
 * Gives a tower figure its weapon and its animator states. Awake collects the weapon models once;
 * SetData then draws a catalogue index that selects both the model to show and the record kept in
 * weaponData. EnemyAttack later reads that record to pick a variant, and the attack and idle calls
 * go through ChangeAnimation, whereas OnFly plays its state directly.
 */
#include "battle/AnimateEntityController.h"

#include <nlohmann/json.hpp>

#include "platform/anim/Animator.h"
#include "platform/assets/Fields.h"
#include "platform/base/Random.h"
#include "platform/scene/SceneObject.h"
#include "progress/DynamicDataManagerVorn.h"

namespace {
// Catalogue weapons an armed figure can show at most (its weapon models are "Weapon0".."WeaponN").
constexpr int kMaxWeaponModels = 16;

const std::vector<WeaponDataVorn>* Catalogue() {
  const DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
  return progress ? &progress->weaponData.datas : nullptr;
}
}  // namespace

void AnimateEntityController::ReadFields(const Fields& fields) {
  TowerEntityController::ReadFields(fields);
  fields.Read("totalAttackNormalCount", totalAttackNormalCount);
  fields.Read("weaponCharacter", weaponPaths);
}

void AnimateEntityController::Awake() {
  TowerEntityController::Awake();
  SceneObject* self = gameObject();
  if (!animator) animator = self->GetComponentInChildren<Animator>(true);
  if (weaponCharacter.empty()) {
    if (!weaponPaths.empty()) {
      // A path that finds no child still takes a slot, so later models keep the index of their
      // catalogue weapon.
      for (const std::string& p : weaponPaths) weaponCharacter.push_back(self->FindOrNull(p));
    } else {
      for (int i = 0; i < kMaxWeaponModels; ++i) {
        SceneObject* w = self->FindRecursive("Weapon" + std::to_string(i));
        // The search ends at the first gap: with Weapon0, Weapon1 and Weapon3 present, only the
        // first two are collected.
        if (!w) break;
        weaponCharacter.push_back(w);
      }
    }
  }
}

void AnimateEntityController::SetData(const EntityDataVorn& record) {
  TowerEntityController::SetData(record);
  DrawWeapon();
}

void AnimateEntityController::DrawWeapon() {
  const std::vector<WeaponDataVorn>* weapons = Catalogue();
  const int count = weapons ? static_cast<int>(weapons->size()) : 0;
  randWeapon = count > 0 ? Random::Global().Range(0, count) : 0;
  // A pooled figure keeps no weapon from an earlier level: only an armed record carries one.
  weaponData = nullptr;
  TurnOffAllWeapon();
  if (!currentData.IsWeapon || currentData.Index != 0 || count == 0) return;
  // With more weapons than models, say index 5 and four models, no model is shown but weaponData
  // is still set.
  if (randWeapon < static_cast<int>(weaponCharacter.size()) && weaponCharacter[static_cast<size_t>(randWeapon)])
    weaponCharacter[static_cast<size_t>(randWeapon)]->SetActive(true);
  weaponData = &(*weapons)[static_cast<size_t>(randWeapon)];
}

void AnimateEntityController::ChangeAnimation(EnemyAnimState state) {
  currentState = state;
  if (!animator) return;
  // The integer goes in before the trigger, so the transition it fires sees the new state.
  animator->SetInteger(EnemyAnimationKey::StateEnemyType, static_cast<int>(state));
  animator->SetTrigger(EnemyAnimationKey::OnChangeState);
}

void AnimateEntityController::EnemyAttack() {
  int variant = 0;
  // Without a weapon the variant comes from totalAttackNormalCount; a weapon with an empty
  // AttackType list keeps variant 0.
  if (!weaponData) {
    variant = Random::Global().Range(0, totalAttackNormalCount);
  } else if (!weaponData->AttackType.empty()) {
    const auto& list = weaponData->AttackType;
    variant = list[static_cast<size_t>(Random::Global().Range(0, static_cast<int>(list.size())))];
  }
  attackType = variant;
  if (animator) animator->SetInteger(EnemyAnimationKey::AttackType, variant);
  ChangeAnimation(EnemyAnimState::Attack);
}

void AnimateEntityController::OnFly() {
  if (animator) animator->Play("Fly");
}

void AnimateEntityController::Idle() { ChangeAnimation(EnemyAnimState::Idle); }

void AnimateEntityController::TurnOffAllWeapon() {
  for (SceneObject* w : weaponCharacter)
    if (w) w->SetActive(false);
}
