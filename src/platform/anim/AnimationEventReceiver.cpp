// Delivery of clip events to the components of the playing object.
#include "platform/anim/AnimationEventReceiver.h"

#include "platform/scene/SceneObject.h"

void DispatchAnimationEvents(SceneObject* owner, Event<const std::string&>& listeners,
                             const std::vector<std::string>& events) {
  if (!owner || events.empty()) return;
  ObjectId id = owner->Id();
  std::vector<AnimationEventReceiver*> receivers;
  for (const std::string& name : events) {
    listeners.Invoke(name);
    if (!id.Alive() || owner->IsDestroyed()) return;
    // Gathered per event: a handler may add or remove components.
    receivers.clear();
    for (const auto& c : owner->Components())
      if (!c->IsDestroyed())
        if (auto* r = dynamic_cast<AnimationEventReceiver*>(c.get())) receivers.push_back(r);
    for (AnimationEventReceiver* r : receivers) {
      r->OnAnimationEvent(name);
      if (!id.Alive() || owner->IsDestroyed()) return;
    }
  }
}
