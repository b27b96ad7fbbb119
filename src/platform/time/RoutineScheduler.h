// Owns started routines and resumes them at the points of the frame the engine gives: game and real time
// waits, next-frame waits and conditions after Update, end-of-frame waits after LateUpdate.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/time/Routine.h"

class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Takes the routine, runs it until its first wait, and answers its handle (invalid when it already finished).
  // `owner` is an opaque key (the component) used by StopAll.
  RoutineHandle Start(Routine routine, const void* owner, double gameNow, double realNow);
  void Stop(RoutineHandle h);
  void StopAll(const void* owner);
  bool IsRunning(RoutineHandle h) const;
  size_t RunningCount() const { return running; }

  // Sets the frame and times that waits started from now on count from (call at the start of a frame).
  void BeginFrame(double gameNow, double realNow, int64_t frame);
  // Resumes routines whose game/real wait has expired, next-frame waits and satisfied conditions.
  void Update(double gameNow, double realNow, int64_t frame);
  // Resumes routines waiting for the end of the frame.
  void EndOfFrame(int64_t frame);

  // Used by the wait awaiters.
  void Suspend(Routine::Handle h, WaitKind kind, double until, std::function<bool()> condition = {},
               bool invert = false);
  void SuspendChild(Routine::Handle child);

 private:
  struct Slot {
    Routine::Handle root;
    Routine::Handle current;  // innermost coroutine to resume
    const void* owner = nullptr;
    WaitKind wait = WaitKind::None;
    double until = 0;
    int64_t frame = 0;  // frame at which the wait was set: next-frame waits resume on a later frame
    std::function<bool()> condition;
    bool invert = false;
    uint32_t generation = 1;
    bool active = false;
  };
  void Resume(uint32_t index);
  void Free(uint32_t index);

  std::vector<Slot> slots;
  std::vector<uint32_t> freeList;
  size_t running = 0;
  double gameNow = 0, realNow = 0;
  int64_t frameNow = 0;
  // Slots being resumed right now (a routine may start another inline); a slot stopped while on this stack is
  // freed only once its resume has returned, because its frame is still running.
  std::vector<uint32_t> executing;
};
