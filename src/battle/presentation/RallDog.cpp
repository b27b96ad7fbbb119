// The ragdoll switch.
#include "battle/presentation/RallDog.h"

#include <nlohmann/json.hpp>

#include "platform/anim/Animator.h"
#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

// Runs at the first call of whichever method needs it. The pose and gravity found at that moment
// become the rest state, so it has to happen before physics moves the pieces; bodies added later
// are not known to the switch.
void RallDog::Gather() {
  if (gathered) return;
  gathered = true;
  SceneObject* self = gameObject();
  std::vector<Rigidbody2D*> found;
  self->GetComponentsInChildren(found, true);
  for (Rigidbody2D* b : found) {
    const Transform& t = b->transform();
    bodies.push_back(
        {b, b->gameObject()->Id(), b->gravityScale, t.localPosition(), t.localEulerAngles(), t.localScale()});
  }
  self->GetComponentsInChildren(colliders, true);
  animator = self->GetComponent<Animator>();
  if (!animator) animator = self->GetComponentInChildren<Animator>(true);
  mainRigids.clear();
  for (const std::string& path : mainPaths) {
    SceneObject* o = path == "." ? self : self->Find(path);
    Rigidbody2D* b = o ? o->GetComponent<Rigidbody2D>() : nullptr;
    if (b)
      mainRigids.push_back(b);
    else
      Console::LogError("RallDog on " + self->name() + ": no body at " + path);
  }
  // Without a usable path the first body found takes the forces, so a figure with any body can
  // still be pushed.
  if (mainRigids.empty() && !bodies.empty()) mainRigids.push_back(bodies.front().body);
}

void RallDog::Start() {
  Gather();
  TurnOnOff(active);
}

void RallDog::TurnOnOff(bool isOn) {
  Gather();
  active = isOn;
  SetColliderActive(isOn);
  int index = 0;
  for (Body& b : bodies) {
    // The id is asked before the stored pointer is touched, because a piece may have been
    // destroyed since Gather.
    if (!b.id.Alive()) continue;
    Rigidbody2D* body = b.body;
    body->gravityScale = isOn ? b.gravityScale : 0;
    body->isKinematic = !isOn;
    // Motion is cleared in both directions, so no speed from an earlier fall carries over.
    body->velocity = {0, 0};
    body->angularVelocity = 0;
    if (isOn) {
      bool isMain = false;
      for (Rigidbody2D* m : mainRigids) isMain = isMain || m == body;
      // Limbs flail in alternating directions: lively, and the same on every run.
      if (!isMain && limbSpin != 0) body->angularVelocity = (index++ % 2 == 0 ? 1.0f : -1.0f) * limbSpin;
    } else {
      // Physics moved the pieces: put the figure back together for the animator.
      Transform& t = body->transform();
      t.SetLocalPosition(b.restPos);
      t.SetLocalEulerAngles(b.restEuler);
      t.SetLocalScale(b.restScale);
    }
  }
  // Comes after the pieces are back in their rest pose, so the animator resumes from a whole
  // figure.
  if (animator) animator->SetEnabled(!isOn);
}

// With the default depthDirection of (1, 0.2), a force of (0, 50, 50) becomes a push of (50, 60).
void RallDog::AddForce(Vec3 force, ForceMode mode) {
  Gather();
  // The world is flat: the depth part of a force pushes along depthDirection on screen.
  Vec2 push{force.x + depthDirection.x * force.z, force.y + depthDirection.y * force.z};
  if (mode == ForceMode::Force) {
    Engine* e = Engine::Current();
    // A continuous force is turned into one physics step's worth: at a step of 0.02, 50 becomes 1.
    push = push * (e ? e->time().fixedDeltaTime : 0.02f);
  }
  for (Rigidbody2D* b : mainRigids)
    if (b && !b->IsDestroyed()) {
      b->AddForce(push);
      b->AddTorque(spin);
    }
}

void RallDog::SetColliderActive(bool isActive) {
  Gather();
  for (BoxCollider2D* c : colliders)
    if (c && !c->IsDestroyed()) c->SetEnabled(isActive);
}

void RallDog::ReadFields(const Fields& f) {
  active = f.Bool("active", active);
  f.Read("mainRigids", mainPaths);
  depthDirection = f.Vector2("depthDirection", depthDirection);
  limbSpin = f.Float("limbSpin", limbSpin);
  spin = f.Float("spin", spin);
}
