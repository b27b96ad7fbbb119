/*
 * Drives coroutines from a table of slots, one for each running root routine. Start runs a routine
 * to its first wait; the wait calls Suspend, which notes in the slot what is awaited and which
 * coroutine to resume. Update and EndOfFrame scan the slots and pass those that are due to Resume.
 * Call BeginFrame, Update and EndOfFrame in that order, because waits are stamped with the time
 * and frame last set.
 */
#include "platform/time/RoutineScheduler.h"

#include <algorithm>

namespace {
// Forgives rounding in summed frame times: a wait until 2.5 is over at 2.499995.
constexpr double kTimeEpsilon = 1e-5;
}  // namespace

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
  auto& pp = parent.promise();
  auto& cp = child.promise();
  // The child shares the parent's slot, so a wait inside it is recorded there and the scheduler
  // resumes the child directly.
  cp.scheduler = pp.scheduler;
  cp.slot = pp.slot;
  cp.continuation = {};
  child.resume();
  if (cp.done) return false;  // finished without waiting: the parent goes on at once
  // Set only once the child has suspended: set earlier, a child that finishes at once would resume
  // the parent here and again on return.
  cp.continuation = parent;
  return true;
}

void WaitForSeconds::await_suspend(Routine::Handle h) {
  auto* s = h.promise().scheduler;
  s->Suspend(h, WaitKind::GameSeconds, seconds);
}
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) {
  h.promise().scheduler->Suspend(h, WaitKind::RealSeconds, seconds);
}
void NextFrame::await_suspend(Routine::Handle h) { h.promise().scheduler->Suspend(h, WaitKind::NextFrame, 0); }
void WaitForEndOfFrame::await_suspend(Routine::Handle h) { h.promise().scheduler->Suspend(h, WaitKind::EndOfFrame, 0); }
void ConditionWait::Awaiter::await_suspend(Routine::Handle h) const {
  h.promise().scheduler->Suspend(h, WaitKind::Condition, 0, wait->condition, wait->whileTrue);
}

RoutineScheduler::~RoutineScheduler() {
  for (auto& s : slots)
    if (s.root) s.root.destroy();
}

RoutineHandle RoutineScheduler::Start(Routine routine, const void* owner, double game, double real) {
  if (!routine.Valid() || routine.Done()) return {};
  gameNow = game;
  realNow = real;
  uint32_t index;
  if (!freeList.empty()) {
    index = freeList.back();
    freeList.pop_back();
  } else {
    index = static_cast<uint32_t>(slots.size());
    slots.emplace_back();
  }
  Slot& s = slots[index];
  s.root = routine.Release();
  s.current = s.root;
  s.owner = owner;
  s.wait = WaitKind::None;
  s.active = true;
  s.root.promise().scheduler = this;
  s.root.promise().slot = index;
  ++running;
  // Taken before Resume, which may free the slot and raise its generation, or move the vector when
  // the routine starts another.
  RoutineHandle handle{index, s.generation};
  Resume(index);
  return IsRunning(handle) ? handle : RoutineHandle{};
}

void RoutineScheduler::Suspend(Routine::Handle h, WaitKind kind, double amount, std::function<bool()> condition,
                               bool invert) {
  Slot& s = slots[h.promise().slot];
  s.current = h;
  s.wait = kind;
  s.frame = frameNow;
  s.until = kind == WaitKind::GameSeconds ? gameNow + amount : kind == WaitKind::RealSeconds ? realNow + amount : 0;
  s.condition = std::move(condition);
  s.invert = invert;
}

void RoutineScheduler::Resume(uint32_t index) {
  executing.push_back(index);
  Routine::Handle h = slots[index].current;
  slots[index].wait = WaitKind::None;
  h.resume();
  executing.pop_back();
  Slot& s = slots[index];
  if (s.active && s.root.promise().done) {
    s.active = false;
    --running;
  }
  if (!s.active && std::find(executing.begin(), executing.end(), index) == executing.end()) Free(index);
}

void RoutineScheduler::Free(uint32_t index) {
  Slot& s = slots[index];
  if (!s.root) return;
  Routine::Handle root = s.root;
  // The slot is emptied and its generation raised before the frame is destroyed, since destructors
  // in the frame may call back into the scheduler.
  s.root = {};
  s.current = {};
  s.condition = nullptr;
  s.owner = nullptr;
  ++s.generation;
  if (s.generation == 0) s.generation = 1;
  freeList.push_back(index);
  root.destroy();  // destroys awaited children with it
}

void RoutineScheduler::Stop(RoutineHandle h) {
  if (!IsRunning(h)) return;
  Slot& s = slots[h.index];
  s.active = false;
  --running;
  bool onStack = std::find(executing.begin(), executing.end(), h.index) != executing.end();
  if (!onStack) Free(h.index);
}

void RoutineScheduler::StopAll(const void* owner) {
  // Ownerless routines share the null key and would otherwise all stop together.
  if (!owner) return;
  for (uint32_t i = 0; i < slots.size(); ++i)
    if (slots[i].active && slots[i].owner == owner) Stop({i, slots[i].generation});
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
  return h.generation != 0 && h.index < slots.size() && slots[h.index].generation == h.generation &&
         slots[h.index].active;
}

// Without this call, a NextFrame wait set early in frame 11 would be stamped 10 and resume in
// frame 11's own Update.
void RoutineScheduler::BeginFrame(double game, double real, int64_t frame) {
  gameNow = game;
  realNow = real;
  frameNow = frame;
}

void RoutineScheduler::Update(double game, double real, int64_t frame) {
  gameNow = game;
  realNow = real;
  frameNow = frame;
  const uint32_t n = static_cast<uint32_t>(slots.size());
  for (uint32_t i = 0; i < n; ++i) {
    Slot& s = slots[i];
    // Skips waits set in this same frame, so even a wait of 0 seconds lasts until a later one.
    if (!s.active || s.frame >= frame) continue;
    bool ready = false;
    switch (s.wait) {
      case WaitKind::GameSeconds:
        ready = game + kTimeEpsilon >= s.until;
        break;
      case WaitKind::RealSeconds:
        ready = real + kTimeEpsilon >= s.until;
        break;
      case WaitKind::NextFrame:
        ready = true;
        break;
      case WaitKind::Condition:
        // WaitUntil passes invert as false and goes on at true; WaitWhile passes true and goes on
        // at false.
        ready = s.condition && (s.condition() != s.invert);
        break;
      default:
        break;
    }
    if (ready) Resume(i);
  }
}

void RoutineScheduler::EndOfFrame(int64_t frame) {
  frameNow = frame;
  const uint32_t n = static_cast<uint32_t>(slots.size());
  // There is no frame check here, so a wait set earlier in this frame ends in it.
  for (uint32_t i = 0; i < n; ++i)
    if (slots[i].active && slots[i].wait == WaitKind::EndOfFrame) Resume(i);
}
