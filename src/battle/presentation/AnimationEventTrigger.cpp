// Named animation events and their callbacks.
#include "battle/presentation/AnimationEventTrigger.h"

#include "platform/base/Console.h"

AnimationEventTrigger::CallbackId AnimationEventTrigger::RegisterEvent(const std::string& eventName,
                                                                       std::function<void()> callback) {
  // The index operator creates the event at its first registration, so a name needs no
  // declaration.
  return events[eventName].Add(std::move(callback));
}

void AnimationEventTrigger::UnregisterEvent(const std::string& eventName, CallbackId id) {
  auto it = events.find(eventName);
  if (it == events.end()) {
    Console::Log("Not contain event");
    return;
  }
  // The entry stays in the map after its last callback is gone, so HasEvent keeps answering true
  // for it.
  it->second.Remove(id);
}

void AnimationEventTrigger::PatchEvent(const std::string& eventName) {
  auto it = events.find(eventName);
  // Looked up with find, so that raising an unknown name does not add it.
  if (it == events.end() || it->second.Count() == 0) return;
  it->second.Invoke();
}

bool AnimationEventTrigger::HasEvent(const std::string& eventName) const { return events.count(eventName) != 0; }
