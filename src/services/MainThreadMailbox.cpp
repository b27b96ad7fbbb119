// The main-thread mailbox of the outside services' answers.
#include "services/MainThreadMailbox.h"

#include <memory>
#include <mutex>
#include <vector>

#include "platform/base/GameContext.h"
#include "platform/scene/Engine.h"

namespace {
// The mailbox of a game context.
struct Mailbox {
  std::mutex mutex;
  std::vector<std::function<void()>> queue;
  // Lives inside the current engine's frame-start subscription: expired once that engine (and with it the
  // subscription) is gone, which is how a later engine knows it must subscribe itself.
  std::weak_ptr<int> attachment;
};
Mailbox& Box() { return GameContext::Current().Get<Mailbox>(); }
std::mutex& QueueMutex() { return Box().mutex; }
std::vector<std::function<void()>>& Queue() { return Box().queue; }
std::weak_ptr<int>& Attachment() { return Box().attachment; }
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
