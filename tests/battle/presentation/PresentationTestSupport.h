// Shared set-up of the presentation tests: the component types the figure and effect templates use.
#pragma once

#include "battle/BattleEffect.h"
#include "battle/presentation/PresentationRegistration.h"
#include "core/PoolObjectsController.h"
#include "core/RecylableObjectController.h"
#include "platform/physics/Physics.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/scene/Template.h"

// Call this before instantiating a template, because component types are looked up by the names
// given here. A fixture may call it for every test, so repeated registration in one process has to
// keep working. A template that gains another component type needs its registration added here
// too.
inline void RegisterPresentationTestTypes() {
  RegisterPresentationComponents();
  ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
  ComponentRegistry::Register<TextRenderer>("TextRenderer");
  ComponentRegistry::Register<BoxCollider2D>("BoxCollider2D");
  ComponentRegistry::Register<Rigidbody2D>("Rigidbody2D");
  ComponentRegistry::Register<RecylableObjectController>("RecylableObjectController");
  ComponentRegistry::Register<PoolObjectsController>("PoolObjectsController");
  ComponentRegistry::Register<BattleEffect>("BattleEffect");
}
