// The hero's animation calls.
#include "battle/presentation/PlayerAnimationController.h"

#include <nlohmann/json.hpp>

#include "core/AudioManager.h"
#include "platform/anim/Animator.h"
#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/base/Random.h"
#include "platform/scene/SceneObject.h"
#include "progress/DynamicDataManagerVorn.h"

// The parameters go first and the trigger last, so that the transition it starts sees the new
// state. Callers with a variant write it before calling here for the same reason. The state is
// remembered even without an animator.
void PlayerAnimationController::ChangeAnimation(CharacterAnimState state) {
  currentState = state;
  if (!anim) return;
  // Written with every change: an animator switched off and on again (the ragdoll) starts from its defaults.
  anim->SetBool(CharacterAnimationKey::Armed, currentWeaponData.has_value());
  anim->SetInteger(CharacterAnimationKey::StateType, static_cast<int>(state));
  anim->SetTrigger(CharacterAnimationKey::OnChangeState);
}

void PlayerAnimationController::Idle() {
  if (anim) anim->SetInteger(CharacterAnimationKey::IdleType, 0);
  ChangeAnimation(CharacterAnimState::Idle);
}

void PlayerAnimationController::Attack() {
  const WeaponDataVorn* weapon = CurrentWeaponData();
  if (weapon && !weapon->AttackType.empty()) {
    // Draws a position, not a variant: with the list {2, 5}, pick 1 gives attack type 5.
    int pick = Random::Global().Range(0, static_cast<int>(weapon->AttackType.size()));
    attackType = weapon->AttackType[static_cast<size_t>(pick)];
  } else {
    // Also reached by a weapon with an empty list; Armed is still written as true then, since it
    // depends only on a weapon being set.
    attackType = Random::Global().Range(0, attackNormal);
  }
  if (anim) anim->SetInteger(CharacterAnimationKey::AttackType, attackType);
  ChangeAnimation(CharacterAnimState::Attack);
}

void PlayerAnimationController::ComboAttack() {
  const WeaponDataVorn* weapon = CurrentWeaponData();
  // A weapon has one fixed combo, while the unarmed one is drawn anew each time from 0 to comboNum
  // - 1.
  comboType = weapon ? weapon->ComboType : Random::Global().Range(0, comboNum);
  if (anim) anim->SetInteger(CharacterAnimationKey::ComboType, comboType);
  ChangeAnimation(CharacterAnimState::Combo);
}

// The step is one of the CharacterMoveType values; it is passed on unchecked.
void PlayerAnimationController::Move(int step) {
  if (anim) anim->SetInteger(CharacterAnimationKey::MoveType, step);
  ChangeAnimation(CharacterAnimState::Move);
}

void PlayerAnimationController::Run() { ChangeAnimation(CharacterAnimState::Run); }
void PlayerAnimationController::Win() { ChangeAnimation(CharacterAnimState::Win); }
void PlayerAnimationController::Lose() { ChangeAnimation(CharacterAnimState::Lose); }
void PlayerAnimationController::Drag() { ChangeAnimation(CharacterAnimState::Drag); }
void PlayerAnimationController::Break() { ChangeAnimation(CharacterAnimState::Break); }
void PlayerAnimationController::OpenChest() { ChangeAnimation(CharacterAnimState::OpenChest); }

void PlayerAnimationController::SetWeaponData(int weaponID) {
  DynamicDataManagerVorn* store = DynamicDataManagerVorn::Ins();
  // A null list stands for an absent store, so the one test below covers both that and a bad id.
  const auto* list = store ? &store->weaponData.datas : nullptr;
  if (!list || weaponID < 0 || weaponID >= static_cast<int>(list->size())) {
    Console::LogError("PlayerAnimationController: no catalogue weapon " + std::to_string(weaponID));
    // A bad id disarms the hero instead of keeping his old weapon. The animator learns of either
    // outcome only at the next ChangeAnimation, which writes Armed.
    currentWeaponData.reset();
    return;
  }
  currentWeaponData = (*list)[static_cast<size_t>(weaponID)];
}

// A weapon's own sounds come first; a weapon without any falls through to the unarmed ones.
std::string PlayerAnimationController::PickAttackSound() {
  const WeaponDataVorn* weapon = CurrentWeaponData();
  if (weapon && !weapon->AttackAudio.empty()) {
    int pick = Random::Global().Range(0, static_cast<int>(weapon->AttackAudio.size()));
    return weapon->AttackAudio[static_cast<size_t>(pick)];
  }
  // The unarmed sounds are drawn from the first comboNum of the list.
  int count = comboNum < static_cast<int>(audioPlayerNormalAttack.size())
                  ? comboNum
                  : static_cast<int>(audioPlayerNormalAttack.size());
  // An empty list or a comboNum of 0 ends here, before a draw from an empty range could be used as
  // an index. PlaySound takes the empty string as silence. Otherwise, with comboNum 3, a list of 5
  // gives a count of 3 and a list of 2 gives 2.
  if (count <= 0) return std::string();
  return audioPlayerNormalAttack[static_cast<size_t>(Random::Global().Range(0, count))];
}

void PlayerAnimationController::PlaySound() {
  std::string sound = PickAttackSound();
  if (sound.empty()) return;
  if (AudioManager* audio = AudioManager::Ins()) audio->PlaySFX(sound);
}

void PlayerAnimationController::Awake() {
  // An animator set beforehand is kept. Otherwise the authored path is tried first, then this
  // object, then its children, so a path that finds nothing still ends in a search.
  if (anim) return;
  if (!animatorPath.empty()) {
    SceneObject* o = gameObject()->Find(animatorPath);
    anim = o ? o->GetComponent<Animator>() : nullptr;
  }
  if (!anim) anim = gameObject()->GetComponent<Animator>();
  if (!anim) anim = gameObject()->GetComponentInChildren<Animator>(true);
  if (!anim) Console::LogError("PlayerAnimationController on " + gameObject()->name() + ": no Animator");
}

void PlayerAnimationController::ReadFields(const Fields& f) {
  // Has to be read before Awake, which resolves the path. Each current value is passed as the
  // default, so a field left out keeps it.
  animatorPath = f.String("animator", animatorPath);
  attackNormal = f.Int("attackNormal", attackNormal);
  comboNum = f.Int("comboNum", comboNum);
  totalAttackCount = f.Int("totalAttackCount", totalAttackCount);
  totalIdleCount = f.Int("totalIdleCount", totalIdleCount);
  f.Read("audioPlayerNormalAttack", audioPlayerNormalAttack);
}
