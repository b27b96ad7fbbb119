/*
 * Drives a figure's animator: a state change is remembered, written as an integer parameter and
 * then announced by a trigger. An attack first draws a variant, from the weapon's list or from the
 * unarmed range, and writes it before the state changes. The remembered state and variant are kept
 * up to date even when no animator was found.
 */
#include "battle/VornAnimationController.h"

#include <nlohmann/json.hpp>

#include "platform/anim/Animator.h"
#include "platform/assets/Fields.h"
#include "platform/base/Random.h"
#include "platform/scene/SceneObject.h"
#include "progress/DynamicDataManagerVorn.h"

void VornAnimationController::ReadFields(const Fields& fields) {
  TowerEntityController::ReadFields(fields);
  fields.Read("attackNormal", attackNormal);
}

void VornAnimationController::Awake() {
  TowerEntityController::Awake();
  if (!animator) animator = gameObject()->GetComponentInChildren<Animator>(true);
}

void VornAnimationController::ChangeAnimation(VornState state) {
  currentState = state;
  if (!animator) return;
  animator->SetInteger(VornAnimationKey::StateTypeVorn, static_cast<int>(state));
  animator->SetTrigger(VornAnimationKey::OnChangeStateTick);
}

void VornAnimationController::AttackVorn() {
  int variant = 0;
  if (!currentWeaponData) {
    variant = Random::Global().Range(0, attackNormal);
  } else if (!currentWeaponData->AttackType.empty()) {
    // The draw is an index into the list, not the variant itself; a weapon with an empty list
    // leaves variant 0.
    const auto& list = currentWeaponData->AttackType;
    variant = list[static_cast<size_t>(Random::Global().Range(0, static_cast<int>(list.size())))];
  }
  attackType = variant;
  if (animator) animator->SetInteger(VornAnimationKey::AttackTypeVorn, variant);
  ChangeAnimation(VornState::Attack);
}

void VornAnimationController::SetWeaponData(int weaponID) {
  const DynamicDataManagerVorn* progress = DynamicDataManagerVorn::Ins();
  // A bad id or an absent manager leaves the previous weapon in place.
  if (!progress || weaponID < 0 || weaponID >= static_cast<int>(progress->weaponData.datas.size())) return;
  // Points into the catalogue's own vector, so it holds only while that vector is not reallocated.
  currentWeaponData = &progress->weaponData.datas[static_cast<size_t>(weaponID)];
}

void VornAnimationController::Idle() { ChangeAnimation(VornState::Idle); }
