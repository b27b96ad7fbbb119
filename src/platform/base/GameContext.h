// The game's process-wide state in one place: the random generator, the clock, the preference store, the
// outside services, the managers reached through Ins / Instance and the service layer's shared flags. Each
// of them is one object of its own type held by the context: made (default-constructed) the first time it
// is asked for, destroyed with the context, the newest first.
//
// The app builds one context for the whole run; a test builds a fresh one for each case (as the first
// member of its fixture), so nothing one case does is seen by the next. Building a context makes it the
// current one; destroying it makes the newest of the others current again. Code that runs before any context is
// built, or in a program that never builds one (a tool, a plain unit test), gets a context the process
// keeps until exit.
//
// Any thread may ask for an object (outside services answer from their own threads); making and finding
// them is locked. An object's constructor may ask for other objects, which are then made first and outlive
// it; it must not wait on another thread that asks for one (the lock is held while it runs).
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

class GameContext {
 public:
  GameContext();
  ~GameContext();
  GameContext(const GameContext&) = delete;
  GameContext& operator=(const GameContext&) = delete;

  // The context built last and not yet destroyed, else the process's own.
  static GameContext& Current();

  // This context's one T, made on first use.
  template <typename T>
  T& Get() {
    const size_t index = IndexOf<T>();
    std::lock_guard<std::recursive_mutex> guard(mutex);
    if (index < slots.size() && slots[index].object) return *static_cast<T*>(slots[index].object);
    return *static_cast<T*>(Make(
        index, [] { return static_cast<void*>(new T()); }, [](void* object) { delete static_cast<T*>(object); }));
  }

  // Work that must end before any object of the context is destroyed (a background thread that may still
  // reach other objects): run at the start of the destruction, the last added first.
  void BeforeTeardown(std::function<void()> stop);

 private:
  struct Slot {
    void* object = nullptr;
    void (*destroy)(void*) = nullptr;
  };
  struct ProcessOwned {};
  explicit GameContext(ProcessOwned);

  // A small number per type, the same in every context (the index of its slot).
  static size_t NextIndex();
  template <typename T>
  static size_t IndexOf() {
    static const size_t index = NextIndex();
    return index;
  }
  void* Make(size_t index, void* (*make)(), void (*destroy)(void*));

  std::recursive_mutex mutex;
  std::vector<Slot> slots;
  std::vector<size_t> order;  // slots in the order their objects were made
  std::vector<std::function<void()>> teardown;
  bool built = false;  // built by someone (and so on the stack of current contexts), not the process's own
};
