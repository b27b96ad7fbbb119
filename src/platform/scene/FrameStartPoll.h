// A call made at every frame start of the current engine, for clients that poll outside work (HTTP).
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "platform/scene/Engine.h"

class FrameStartPoll {
 public:
  FrameStartPoll() = default;
  FrameStartPoll(const FrameStartPoll&) = delete;
  FrameStartPoll& operator=(const FrameStartPoll&) = delete;
  ~FrameStartPoll() { Detach(); }

  // Subscribes `poll` to the current engine's frame starts unless already subscribed there. The
  // subscription holds a token; when the engine (and with it the subscription) goes away the token dies,
  // so a later engine gets a fresh subscription even if it happens to live at the same address.
  void AttachToCurrent(std::function<void()> poll) {
    Engine* engine = Engine::Current();
    if (!engine) return;
    if (engine == attachedEngine && !attachToken.expired()) return;
    Detach();
    auto token = std::make_shared<int>(0);
    attachToken = token;
    attachedEngine = engine;
    attachId = engine->onFrameStart().Add([poll = std::move(poll), token] { poll(); });
  }
  void Detach() {
    if (attachedEngine && !attachToken.expired()) attachedEngine->onFrameStart().Remove(attachId);
    attachedEngine = nullptr;
    attachToken.reset();
  }

 private:
  Engine* attachedEngine = nullptr;
  std::weak_ptr<int> attachToken;
  Event<>::Id attachId = 0;
};
