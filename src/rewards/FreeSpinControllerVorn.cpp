// The free-spin schedule of the lucky spin.
#include "rewards/FreeSpinControllerVorn.h"

#include "platform/base/Console.h"
#include "progress/DynamicDataManagerVorn.h"
#include "progress/ProgressKeys.h"
#include "rewards/TimerControllerVorn.h"

// Moves the lucky spin between Ready and CoolingDown. Check derives the state from the stored
// time, UseFreeSpin begins a full wait, and the timer's callback or a later Check makes it Ready
// again.
FreeSpinControllerVorn::FreeSpinControllerVorn(DynamicDataManagerVorn& progress, TimerControllerVorn* timer)
    : progress(progress), timer(timer) {}

void FreeSpinControllerVorn::Check() {
  int32_t left = 0;
  // The callback writes to a local by reference, so it has to run before this call returns.
  progress.GetTimeSpineLeft([&left](int32_t s) { left = s; });
  if (left <= 0) {
    if (timer) timer->StopCountDown(true);
    SetState(State::Ready);
  } else {
    StartCooldown(left);
  }
}

bool FreeSpinControllerVorn::UseFreeSpin() {
  if (current != State::Ready) return false;
  progress.SetTimeSpin();
  StartCooldown(ConstantsVorn::FREE_REWARD_COUNT_DOWN_TIME);
  return true;
}

void FreeSpinControllerVorn::StartCooldown(int32_t seconds) {
  SetState(State::CoolingDown);
  if (!timer) return;
  timer->CountDown(seconds, [this, token = std::weak_ptr<int>(alive)] {
    if (token.expired()) return;
    Console::Log("countdown finish ");
    SetState(State::Ready);
  });
}

void FreeSpinControllerVorn::SetState(State s) {
  current = s;
  // Raised even when the state is unchanged, after current is set, so listeners read the new
  // value.
  OnStateChange.Invoke();
}
