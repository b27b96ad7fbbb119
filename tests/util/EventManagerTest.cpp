// The typed event board: one subscription per listener object, and listeners removed during a trigger.
#include "util/EventManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/GameContext.h"

namespace {

// Checks the typed event board with two event types and a listener that records the points it
// hears. The tests subscribe through EventRegister or directly through EventManager, trigger
// events, then compare the recorded lists. Each test constructs a GameContext before its listeners
// and subscriptions.
struct Scored {
  int points;
};
struct Named {
  std::string name;
};

struct Recorder : EventListener<Scored> {
  std::vector<int> heard;
  EventListener<Scored>* removeOnEvent = nullptr;
  void OnEvent(const Scored& e) override {
    heard.push_back(e.points);
    // Runs in the middle of the trigger, so the set of listeners changes while the event is still
    // being delivered.
    if (removeOnEvent) EventManager::RemoveListener<Scored>(removeOnEvent);
  }
};

TEST(EventManagerTest, ListenersHearTheirTypeOnceEvenWhenAddedTwice) {
  GameContext context;
  Recorder a, b;
  EventRegister::EventStartListening<Scored>(&a);
  EventRegister::EventStartListening<Scored>(&a);
  EventRegister::EventStartListening<Scored>(&b);
  EventManager::TriggerEvent(Scored{3});
  // No listener here takes Named, so both lists must still hold just the 3.
  EventManager::TriggerEvent(Named{"other type"});
  EXPECT_EQ(a.heard, std::vector<int>{3});
  EXPECT_EQ(b.heard, std::vector<int>{3});
  EXPECT_TRUE(EventManager::SubscriptionExists(typeid(Scored), &a));
  EXPECT_FALSE(EventManager::SubscriptionExists(typeid(Named), &a));

  EventRegister::EventStopListening<Scored>(&a);
  EventRegister::EventStopListening<Scored>(&b);
  EventManager::TriggerEvent(Scored{4});
  EXPECT_EQ(a.heard, std::vector<int>{3});
  EXPECT_FALSE(EventManager::SubscriptionExists(typeid(Scored), &a));
}

TEST(EventManagerTest, AListenerRemovedDuringATriggerIsNotCalled) {
  GameContext context;
  Recorder first, second;
  first.removeOnEvent = &second;
  EventManager::AddListener<Scored>(&first);
  // Added after first, which therefore hears the event earlier and removes second before its turn.
  EventManager::AddListener<Scored>(&second);
  EventManager::TriggerEvent(Scored{1});
  EXPECT_EQ(first.heard, std::vector<int>{1});
  EXPECT_TRUE(second.heard.empty());
  EventManager::RemoveListener<Scored>(&first);
}

}  // namespace
