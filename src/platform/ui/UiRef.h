// References to UI components that may be destroyed under them. A reference names the component with its
// object's generational id and the component's own serial number, so it answers nullptr once either is
// gone, even when a new component later takes the same memory.
#pragma once

#include <cstdint>

#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

// Base of the toolkit's components: a serial number unique in the process, and what kind of UI piece the
// component is, so the drawing pass and the hit test sort a node's components with one cast each.
class UiComponent : public Component {
 public:
  enum Kind : uint8_t {
    kRect = 1,
    kGraphic = 2,
    kControl = 4,  // a Selectable
    kGroup = 8,
    kMask = 16,
    kScroll = 32,
    kCanvas = 64
  };
  UiComponent() : uiSerial(++lastSerial) {}
  uint64_t serial() const { return uiSerial; }
  uint8_t uiKind() const { return kind; }

 protected:
  explicit UiComponent(uint8_t k) : uiSerial(++lastSerial), kind(k) {}

 private:
  static inline uint64_t lastSerial = 0;
  uint64_t uiSerial;
  uint8_t kind = 0;
};

template <typename T>
class UiRef {
 public:
  UiRef() = default;
  UiRef(T* component) { Set(component); }  // NOLINT: a reference converts from its component
  void Set(T* component) {
    ptr = component;
    id = component && component->gameObject() ? component->gameObject()->Id() : ObjectId{};
    serial = component ? component->serial() : 0;
  }
  void Reset() { Set(nullptr); }
  // The component while its object lives and still holds it undestroyed.
  T* Get() const {
    if (!ptr) return nullptr;
    SceneObject* o = id.Get();
    if (!o || o->IsDestroyed()) return nullptr;
    for (const auto& c : o->Components())
      if (c.get() == ptr) return ptr->IsDestroyed() || ptr->serial() != serial ? nullptr : ptr;
    return nullptr;
  }
  bool operator==(const T* other) const { return Get() == other; }

 private:
  T* ptr = nullptr;
  ObjectId id;
  uint64_t serial = 0;
};
