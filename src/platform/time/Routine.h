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

// Resumes on the next frame (the `yield return null` of other engines).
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

// Resumes on the first frame at which the condition holds (checked once per frame, from the next frame on;
// a condition already true goes on at once).
struct WaitUntil {
  std::function<bool()> condition;
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

struct WaitWhile {
  std::function<bool()> condition;
  explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
  bool await_ready() const { return !condition(); }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};
