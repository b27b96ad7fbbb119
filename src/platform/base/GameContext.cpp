#include "platform/base/GameContext.h"

#include <algorithm>

namespace {
// The contexts built and not yet destroyed, oldest first; the newest is current.
std::mutex stackMutex;
std::vector<GameContext*> stack;
std::atomic<GameContext*> current{nullptr};
}  // namespace

GameContext::GameContext() : built(true) {
  std::lock_guard<std::mutex> guard(stackMutex);
  stack.push_back(this);
  current.store(this);
}

GameContext::GameContext(ProcessOwned) {}

GameContext::~GameContext() {
  std::vector<std::function<void()>> stops;
  {
    std::lock_guard<std::recursive_mutex> guard(mutex);
    stops.swap(teardown);
  }
  for (auto it = stops.rbegin(); it != stops.rend(); ++it) (*it)();
  // Objects newest first, one at a time and outside the lock: a destructor may still ask for an object of this
  // context (an older one is still there; one already gone is made afresh and destroyed in turn).
  std::unique_lock<std::recursive_mutex> guard(mutex);
  while (!order.empty()) {
    size_t index = order.back();
    order.pop_back();
    Slot slot = slots[index];
    slots[index] = Slot{};
    guard.unlock();
    slot.destroy(slot.object);
    guard.lock();
  }
  guard.unlock();
  if (built) {
    std::lock_guard<std::mutex> stackGuard(stackMutex);
    stack.erase(std::find(stack.begin(), stack.end(), this));
    current.store(stack.empty() ? nullptr : stack.back());
  }
}

GameContext& GameContext::Current() {
  if (GameContext* c = current.load()) return *c;
  // Never destroyed: objects of the process's context may still be in use while static destructors run.
  static GameContext* processOwned = new GameContext(ProcessOwned{});
  return *processOwned;
}

void GameContext::BeforeTeardown(std::function<void()> stop) {
  std::lock_guard<std::recursive_mutex> guard(mutex);
  teardown.push_back(std::move(stop));
}

size_t GameContext::NextIndex() {
  static std::atomic<size_t> next{0};
  return next.fetch_add(1);
}

void* GameContext::Make(size_t index, void* (*make)(), void (*destroy)(void*)) {
  // The lock is held (recursively): the constructor may ask for other objects, which land before this one.
  void* object = make();
  if (slots.size() <= index) slots.resize(index + 1);
  slots[index] = Slot{object, destroy};
  order.push_back(index);
  return object;
}
