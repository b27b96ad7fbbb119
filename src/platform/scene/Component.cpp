/*
 * Switches components on and off, starts their routines and queues their removal. All of this goes
 * through the owning object: callbacks fire only while it is active in the hierarchy, and routines
 * and destruction are handed to its engine. The flags set here are the ones the engine checks
 * before it calls a component.
 */
#include "platform/scene/Component.h"

#include <nlohmann/json.hpp>

#include "platform/assets/Fields.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

// Needs a component already attached to an object, as owner is not checked here.
Transform& Component::transform() const { return owner->transform(); }
Engine& Component::engine() const { return *owner->engine(); }

bool Component::isActiveAndEnabled() const { return isEnabled && !destroyed && owner && owner->activeInHierarchy(); }

void Component::SetEnabled(bool on) {
  if (on == isEnabled) return;
  isEnabled = on;
  if (!owner || !owner->activeInHierarchy() || destroyed) return;
  if (on) {
    if (!awoken) {
      awoken = true;
      Awake();
    }
    // Checked again because Awake may itself have called SetEnabled.
    if (!enabledCalled && isEnabled) {
      enabledCalled = true;
      OnEnable();
    }
  } else if (enabledCalled) {
    enabledCalled = false;
    OnDisable();
  }
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  // An inactive object runs no routines: one started now would outlive the deactivation that should stop it.
  if (!owner || !owner->activeInHierarchy() || destroyed) return {};
  Engine& e = engine();
  return e.routines().Start(std::move(routine), this, e.time().time, e.time().unscaledTime);
}

void Component::StopCoroutine(RoutineHandle h) { engine().routines().Stop(h); }
void Component::StopAllCoroutines() { engine().routines().StopAll(this); }

void Component::DestroySelf() {
  if (owner) owner->engine()->QueueDestroy(this);
}

void Component::ReadFields(const Fields&) {}
