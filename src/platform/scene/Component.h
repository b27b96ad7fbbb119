// Components carry behaviour on scene objects through a fixed life cycle: Awake when the object is first
// active, OnEnable/OnDisable with activation, Start before the first Update, Update, LateUpdate,
// FixedUpdate, and OnDestroy. Fields authored in a template are read by ReadFields before Awake.
#pragma once

#include "platform/time/Routine.h"

class Fields;
class SceneObject;
class Transform;
class Engine;

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  SceneObject* gameObject() const { return owner; }
  Transform& transform() const;
  Engine& engine() const;

  bool enabled() const { return isEnabled; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const;
  bool IsDestroyed() const { return destroyed; }

  // Starts a routine owned by this component: it stops when the object is deactivated or destroyed.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle h);
  void StopAllCoroutines();

  // Queues this component for destruction at the end of the frame.
  void DestroySelf();

  // Reads authored fields from a template node's component record (called before Awake).
  virtual void ReadFields(const Fields& fields);

 protected:
  friend class SceneObject;
  friend class Engine;
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  SceneObject* owner = nullptr;
  bool isEnabled = true;
  bool awoken = false;
  bool started = false;
  bool enabledCalled = false;  // OnEnable ran and OnDisable has not yet
  bool destroyed = false;
};
