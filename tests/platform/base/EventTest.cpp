// Multicast events: call order, and subscribers added or removed while the event is being raised.
#include "platform/base/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(EventTest, SubscribersAreCalledInTheOrderTheySubscribedWithTheArguments) {
  Event<int, const std::string&> e;
  std::vector<std::string> calls;
  e.Add([&](int n, const std::string& s) { calls.push_back("a" + std::to_string(n) + s); });
  e += [&](int n, const std::string& s) { calls.push_back("b" + std::to_string(n) + s); };
  auto c = e.Add([&](int n, const std::string& s) { calls.push_back("c" + std::to_string(n) + s); });
  e.Invoke(1, "x");
  e.Remove(c);
  e.Remove(c);       // twice: nothing more happens
  e.Remove(999999);  // an id never given
  e.Invoke(2, "y");
  EXPECT_EQ(calls, (std::vector<std::string>{"a1x", "b1x", "c1x", "a2y", "b2y"}));
  EXPECT_EQ(e.Count(), 2u);
}

TEST(EventTest, ASubscriberAddedDuringACallWaitsForTheNextCall) {
  Event<> e;
  std::vector<std::string> calls;
  e.Add([&] {
    calls.push_back("first");
    // Enough additions to make the list grow while it is being walked.
    if (calls.size() == 1)
      for (int i = 0; i < 64; ++i) e.Add([&calls, i] { calls.push_back("added" + std::to_string(i)); });
  });
  e.Add([&] { calls.push_back("second"); });
  e.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  calls.clear();
  e.Invoke();
  ASSERT_EQ(calls.size(), 66u);
  EXPECT_EQ(calls[0], "first");
  EXPECT_EQ(calls[1], "second");
  EXPECT_EQ(calls[2], "added0");
  EXPECT_EQ(calls[65], "added63");
}

TEST(EventTest, RemovalsDuringACallTakeEffectAtOnce) {
  struct Case {
    const char* name;
    int removedByFirst;  // index of the subscriber the first one removes (-1: clears the event)
    std::vector<std::string> firstCall, secondCall;
  };
  const Case cases[] = {
      {"itself", 0, {"s0", "s1", "s2"}, {"s1", "s2"}},
      {"a later one", 2, {"s0", "s1"}, {"s0", "s1"}},
      {"everyone", -1, {"s0"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Event<> e;
    std::vector<std::string> calls;
    std::vector<Event<>::Id> ids(3);
    bool removed = false;
    ids[0] = e.Add([&] {
      calls.push_back("s0");
      if (removed) return;
      removed = true;
      if (c.removedByFirst < 0)
        e.Clear();
      else
        e.Remove(ids[static_cast<size_t>(c.removedByFirst)]);
    });
    ids[1] = e.Add([&] { calls.push_back("s1"); });
    ids[2] = e.Add([&] { calls.push_back("s2"); });
    e.Invoke();
    EXPECT_EQ(calls, c.firstCall);
    calls.clear();
    e.Invoke();
    EXPECT_EQ(calls, c.secondCall);
  }
}

TEST(EventTest, ASubscriberThatRemovesItselfKeepsItsCapturesUntilItReturns) {
  Event<> e;
  Event<>::Id self = 0;
  std::string seen;
  std::string label(100, 'x');  // long enough to live on the heap, inside the handler's captures
  self = e.Add([&e, &self, &seen, label] {
    e.Remove(self);
    for (int i = 0; i < 64; ++i) e.Add([] {});
    seen = label;  // the handler runs on after its removal and the list's growth
  });
  e.Invoke();
  EXPECT_EQ(seen, std::string(100, 'x'));
  EXPECT_EQ(e.Count(), 64u);
}

TEST(EventTest, ANestedCallSeesRemovalsAndTheOuterCallGoesOn) {
  Event<int> e;
  std::vector<std::string> calls;
  Event<>::Id second = 0;
  e.Add([&](int depth) {
    calls.push_back("first" + std::to_string(depth));
    if (depth == 0) {
      e.Remove(second);
      e.Invoke(1);
    }
  });
  second = e.Add([&](int depth) { calls.push_back("second" + std::to_string(depth)); });
  e.Add([&](int depth) { calls.push_back("third" + std::to_string(depth)); });
  e.Invoke(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"first0", "first1", "third1", "third0"}));
  EXPECT_EQ(e.Count(), 2u);
}
