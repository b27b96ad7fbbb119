// The main-thread mailbox of the outside services' answers.
#include "services/MainThreadMailbox.h"

#include <memory>
#include <mutex>
#include <vector>

#include "platform/scene/Engine.h"

namespace {
std::mutex& QueueMutex() {
  static std::mutex m;
  return m;
}
std::vector<std::function<void()>>& Queue() {
  static std::vector<std::function<void()>> q;
  return q;
}
// Lives inside the current engine's frame-start subscription: expired once that engine (and with it the
// subscription) is gone, which is how a later engine knows it must subscribe itself.
std::weak_ptr<int>& Attachment() {
  static std::weak_ptr<int> token;
  return token;
}
}  // namespace

void MainThreadMailbox::Post(std::function<void()> work) {
  if (!work) return;
  std::lock_guard<std::mutex> guard(QueueMutex());
  Queue().push_back(std::move(work));
}

void MainThreadMailbox::EnsureAttached() {
  if (!Attachment().expired()) return;
  Engine* engine = Engine::Current();
  if (!engine) return;
  auto token = std::make_shared<int>(0);
  engine->onFrameStart().Add([token] { Drain(); });
  Attachment() = token;
}

void MainThreadMailbox::Drain() {
  std::vector<std::function<void()>> ready;
  {
    std::lock_guard<std::mutex> guard(QueueMutex());
    ready.swap(Queue());
  }
  for (auto& work : ready) work();
}

void MainThreadMailbox::ClearForTests() {
  std::lock_guard<std::mutex> guard(QueueMutex());
  Queue().clear();
}
