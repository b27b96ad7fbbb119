/*
 * Lets a key press try out dances on a figure, looking its animator up on first use and keeping
 * it.
 */
#include "castle/PlayerCastleAnimation.h"

#include <string>

#include "castle/ChangeStateAnimation.h"
#include "platform/anim/Animator.h"
#include "platform/base/Console.h"
#include "platform/base/Random.h"
#include "platform/input/InputState.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

void PlayerCastleAnimation::RandomDance() {
  if (!animator) animator = gameObject()->GetComponentInChildren<Animator>(true);
  // The upper bound is exclusive, so Range(1, 9) is what lets dance 8 come up.
  int dance = Random::Global().Range(kFirstDance, kLastDance + 1);
  Console::LogDebug("Rand dance " + std::to_string(dance));
  Console::LogDebug("Dance");
  if (animator) animator->SetInteger(DanceAnimationKey::DanceState, dance);
}

void PlayerCastleAnimation::Update() {
  if (engine().input().KeyDown("d")) RandomDance();
}
