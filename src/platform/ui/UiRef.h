// A reference to a component that may be destroyed under it: it names the component together with its
// object's generational id, and answers nullptr once either is gone.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

template <typename T>
class UiRef {
 public:
  UiRef() = default;
  UiRef(T* component) { Set(component); }  // NOLINT: a reference converts from its component
  void Set(T* component) {
    ptr = component;
    id = component && component->gameObject() ? component->gameObject()->Id() : ObjectId{};
  }
  void Reset() { Set(nullptr); }
  // The component while its object lives and still holds it undestroyed.
  T* Get() const {
    if (!ptr) return nullptr;
    SceneObject* o = id.Get();
    if (!o || o->IsDestroyed()) return nullptr;
    for (const auto& c : o->Components())
      if (c.get() == ptr) return ptr->IsDestroyed() ? nullptr : ptr;
    return nullptr;
  }
  bool operator==(const T* other) const { return ptr == other; }

 private:
  T* ptr = nullptr;
  ObjectId id;
};
