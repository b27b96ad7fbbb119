// Dispatcher of the named events raised by a figure's animation clips: game code registers callbacks by
// event name; the clips (through the Animator on the same object) call PatchEvent with the event's name.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/anim/AnimationEventReceiver.h"
#include "platform/base/Event.h"
#include "platform/scene/Component.h"

class AnimationEventTrigger : public Component, public AnimationEventReceiver {
 public:
  using CallbackId = Event<>::Id;

  // Appends the callback to the event's callbacks; the id removes it again.
  CallbackId RegisterEvent(const std::string& eventName, std::function<void()> callback);
  // Removes a callback; logs "Not contain event" when no event has that name.
  void UnregisterEvent(const std::string& eventName, CallbackId id);
  // Calls the event's callbacks in registration order (nothing for an unknown name).
  void PatchEvent(const std::string& eventName);
  bool HasEvent(const std::string& eventName) const;

  void OnAnimationEvent(const std::string& eventName) override { PatchEvent(eventName); }

 private:
  std::map<std::string, Event<>> events;
};
