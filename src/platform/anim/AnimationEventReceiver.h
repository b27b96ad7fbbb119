// Receivers of the named events that animation clips raise ("Attack", "PlaySound", ...): any component on
// the same object as the playing Animator or RigPlayer that also derives from this interface is told.
#pragma once

#include <string>
#include <vector>

#include "platform/base/Event.h"

class SceneObject;

class AnimationEventReceiver {
 public:
  virtual ~AnimationEventReceiver() = default;
  virtual void OnAnimationEvent(const std::string& eventName) = 0;
};

// Delivers events in order: first to `listeners`, then to the receivers on `owner`. Stops when the owner is
// destroyed by a handler (the rest of its events would reach a dead figure).
void DispatchAnimationEvents(SceneObject* owner, Event<const std::string&>& listeners,
                             const std::vector<std::string>& events);
