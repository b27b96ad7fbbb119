/*
 * Turns a requested look into animator parameters. Each change goes through ChangeAnimation, which
 * finds the animator on first use, so a figure can be told to idle or dance before its Awake has
 * run.
 */
#include "castle/ChangeStateAnimation.h"

#include <nlohmann/json.hpp>

#include "platform/anim/Animator.h"
#include "platform/assets/Fields.h"
#include "platform/input/InputState.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

void ChangeStateAnimation::ReadFields(const Fields& fields) {
  Component::ReadFields(fields);
  animatorPath = fields.String("animator", animatorPath);
}

void ChangeStateAnimation::Awake() { Resolve(); }

void ChangeStateAnimation::Resolve() {
  if (resolved) return;
  resolved = true;
  SceneObject* node = animatorPath.empty() ? gameObject() : gameObject()->FindOrNull(animatorPath);
  if (node) animator = node->GetComponent<Animator>();
  // Reached when the path finds no node, or a node without an animator.
  if (!animator) animator = gameObject()->GetComponentInChildren<Animator>(true);
}

void ChangeStateAnimation::ChangeAnimation(CharacterDanceState state) {
  Resolve();
  currentState = state;
  if (!animator) return;
  // The number goes in before the trigger, so the animator already holds the new state when the
  // trigger is taken; Idle sends 1. Dance sets its dance number earlier still for the same reason.
  animator->SetInteger(DanceAnimationKey::StateType, static_cast<int>(state));
  animator->SetTrigger(DanceAnimationKey::OnChangeState);
}

void ChangeStateAnimation::Dance(int n) {
  Resolve();
  if (animator) animator->SetInteger(DanceAnimationKey::DanceState, n);
  ChangeAnimation(CharacterDanceState::Dance);
}

int ChangeStateAnimation::DanceNumber() const {
  return animator ? animator->GetInteger(DanceAnimationKey::DanceState) : 0;
}

// A developer's key: every figure shows the same dance at once, to compare the rigs side by side.
void ChangeStateAnimation::Update() {
  if (engine().input().KeyDown("q")) Dance(kTestKeyDance);
}
