// A typed publish/subscribe board: listeners of an event type hear every event of that type triggered
// anywhere. Listeners are not owned; a listener removes itself before it is destroyed.
#pragma once

#include <algorithm>
#include <map>
#include <typeindex>
#include <vector>

#include "platform/base/GameContext.h"

class EventListenerBase {
 public:
  virtual ~EventListenerBase() = default;
};

template <typename T>
class EventListener : public EventListenerBase {
 public:
  virtual void OnEvent(const T& eventType) = 0;
};

class EventManager {
 public:
  // Adds the listener to its type's list unless it is there already.
  template <typename T>
  static void AddListener(EventListener<T>* listener) {
    if (!listener || SubscriptionExists(typeid(T), listener)) return;
    Subscribers()[std::type_index(typeid(T))].push_back(listener);
  }
  template <typename T>
  static void RemoveListener(EventListener<T>* listener) {
    auto it = Subscribers().find(std::type_index(typeid(T)));
    if (it == Subscribers().end()) return;
    auto& list = it->second;
    list.erase(std::remove(list.begin(), list.end(), static_cast<EventListenerBase*>(listener)), list.end());
    if (list.empty()) Subscribers().erase(it);
  }
  // Calls every listener of T present when the call begins, in the order they were added; listeners
  // removed during the call are skipped.
  template <typename T>
  static void TriggerEvent(const T& newEvent) {
    auto it = Subscribers().find(std::type_index(typeid(T)));
    if (it == Subscribers().end()) return;
    std::vector<EventListenerBase*> snapshot = it->second;
    for (EventListenerBase* l : snapshot)
      if (SubscriptionExists(typeid(T), l)) static_cast<EventListener<T>*>(l)->OnEvent(newEvent);
  }
  // Whether that exact listener object is in the type's list.
  static bool SubscriptionExists(const std::type_info& type, const EventListenerBase* receiver) {
    auto it = Subscribers().find(std::type_index(type));
    if (it == Subscribers().end()) return false;
    return std::find(it->second.begin(), it->second.end(), receiver) != it->second.end();
  }

 private:
  // The listeners of the current game context.
  struct Board {
    std::map<std::type_index, std::vector<EventListenerBase*>> subscribers;
  };
  static std::map<std::type_index, std::vector<EventListenerBase*>>& Subscribers() {
    return GameContext::Current().Get<Board>().subscribers;
  }
};

namespace EventRegister {
template <typename T>
void EventStartListening(EventListener<T>* caller) {
  EventManager::AddListener<T>(caller);
}
template <typename T>
void EventStopListening(EventListener<T>* caller) {
  EventManager::RemoveListener<T>(caller);
}
}  // namespace EventRegister
