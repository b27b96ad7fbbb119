// Timed routines as C++20 coroutines. A routine is started on a component (StartCoroutine), runs at once
// until its first wait, and is resumed by the engine's scheduler: after game seconds, real seconds, the next
// frame, a condition, or at the end of the frame. It may await another routine, which runs inline.
// Routines stop when their component's object is deactivated or destroyed, or by handle.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "platform/time/Coroutine.h"

class RoutineScheduler;

enum class WaitKind : uint8_t { None, GameSeconds, RealSeconds, NextFrame, Condition, EndOfFrame, Child };

class Routine {
 public:
  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    uint32_t slot = 0;                          // scheduler slot of the root routine
    std_coro::coroutine_handle<> continuation;  // the awaiting parent, when this is a child
    bool done = false;

    Routine get_return_object() { return Routine(std_coro::coroutine_handle<promise_type>::from_promise(*this)); }
    std_coro::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std_coro::coroutine_handle<> await_suspend(std_coro::coroutine_handle<promise_type> h) noexcept {
        h.promise().done = true;
        if (h.promise().continuation) return h.promise().continuation;
        return std_coro::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std_coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle(h) {}
  Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle = std::exchange(o.handle, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle); }
  bool Done() const { return !handle || handle.promise().done; }
  Handle Release() { return std::exchange(handle, {}); }

  // Awaiting a routine runs it inline; the parent goes on at once when the child finishes without waiting.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.promise().done; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}
  };
  ChildAwaiter operator co_await() & { return {handle}; }
  ChildAwaiter operator co_await() && { return {handle}; }

 private:
  void Reset() {
    if (handle) handle.destroy();
    handle = {};
  }
  Handle handle;
};

// Generational handle of a started routine; a stale handle is simply invalid.
struct RoutineHandle {
  uint32_t index = 0;
  uint32_t generation = 0;
  bool operator==(const RoutineHandle&) const = default;
  explicit operator bool() const { return generation != 0; }
};

// --- waits --------------------------------------------------------------------------------------------------

struct WaitForSeconds {
  float seconds;
  explicit WaitForSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
  float seconds;
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

// Resumes on the next frame, after that frame's Update.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

// Resumes after LateUpdate of this frame.
struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

// Waits on a condition, checked once per frame from the next frame on (a condition that already holds goes on
// at once). Built as a named local and then awaited:
//     WaitUntil landed([coins] { return *coins <= 0; });
//     co_await landed;
// g++ 12 destroys the temporaries of a co_await expression twice when the routine suspends, so a condition
// built inside `co_await WaitUntil(...)` would free what it captured (a shared_ptr, a string) while the
// scheduler still holds it. Awaiting a temporary does not compile, so no caller can meet that.
class ConditionWait {
 public:
  ConditionWait(const ConditionWait&) = delete;
  ConditionWait& operator=(const ConditionWait&) = delete;

  struct Awaiter {
    const ConditionWait* wait;  // trivially destructible: a second destruction of it is harmless
    bool await_ready() const { return wait->condition() != wait->whileTrue; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() const& { return {this}; }
  Awaiter operator co_await() const&& = delete;

 protected:
  ConditionWait(std::function<bool()> c, bool whileTrue_) : condition(std::move(c)), whileTrue(whileTrue_) {}

 private:
  std::function<bool()> condition;
  bool whileTrue;
};

// Resumes on the first frame at which the condition holds.
struct WaitUntil : ConditionWait {
  explicit WaitUntil(std::function<bool()> c) : ConditionWait(std::move(c), false) {}
};

// Resumes on the first frame at which the condition no longer holds.
struct WaitWhile : ConditionWait {
  explicit WaitWhile(std::function<bool()> c) : ConditionWait(std::move(c), true) {}
};
