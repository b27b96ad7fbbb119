// The table of presentation component types by template name.
#include "battle/presentation/PresentationRegistration.h"

#include "battle/presentation/AddCoinTextController.h"
#include "battle/presentation/AnimationEventTrigger.h"
#include "battle/presentation/BreakTower.h"
#include "battle/presentation/HealthTextController.h"
#include "battle/presentation/LightAnimation.h"
#include "battle/presentation/PlayerAnimationController.h"
#include "battle/presentation/PlayerModel.h"
#include "battle/presentation/RallDog.h"
#include "battle/presentation/RotateAnimController.h"
#include "battle/presentation/ScaleAnimController.h"
#include "battle/presentation/TeleportGateController.h"
#include "battle/presentation/TextDamageController.h"
#include "battle/presentation/UpDownAnimationController.h"
#include "platform/anim/Animator.h"
#include "platform/anim/RigPlayer.h"
#include "platform/scene/Template.h"

// The string is the key a template uses and is independent of the C++ class name: a class can be
// renamed freely, but a changed string no longer matches the templates that use the old one. A new
// component type needs a line here and its header included above, because Register is given the
// type itself.
void RegisterPresentationComponents() {
  // These two come from platform/anim and serve the figures below: RallDog looks for an Animator
  // on its object or beneath it, and PlayerAnimationController holds a pointer to one.
  ComponentRegistry::Register<Animator>("Animator");
  ComponentRegistry::Register<RigPlayer>("RigPlayer");
  ComponentRegistry::Register<PlayerAnimationController>("PlayerAnimationController");
  ComponentRegistry::Register<PlayerModel>("PlayerModel");
  ComponentRegistry::Register<RallDog>("RallDog");
  ComponentRegistry::Register<AnimationEventTrigger>("AnimationEventTrigger");
  ComponentRegistry::Register<HealthTextController>("HealthTextController");
  ComponentRegistry::Register<AddCoinTextController>("AddCoinTextController");
  ComponentRegistry::Register<TextDamageController>("TextDamageController");
  ComponentRegistry::Register<BreakTower>("BreakTower");
  ComponentRegistry::Register<UpDownAnimationController>("UpDownAnimationController");
  ComponentRegistry::Register<RotateAnimController>("RotateAnimController");
  ComponentRegistry::Register<ScaleAnimController>("ScaleAnimController");
  ComponentRegistry::Register<TeleportGateController>("TeleportGateController");
  ComponentRegistry::Register<LightAnimation>("LightAnimation");
}
