// When the lucky spin is free: one free spin every ten minutes on the cheat-resistant clock, with the
// advert spin and the countdown offered in between. It decides which of the free button, the advert button
// and the countdown panel are shown; the screen mirrors that in its widgets.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/Event.h"

class DynamicDataManagerVorn;
class TimerControllerVorn;

class FreeSpinControllerVorn {
 public:
  enum class State { Ready, CoolingDown };

  // The timer counts down to the next free spin; without one, Check() again to see the state change.
  FreeSpinControllerVorn(DynamicDataManagerVorn& progress, TimerControllerVorn* timer);

  // Reads the stored free-spin time: Ready when it is due, otherwise counts down what is left.
  void Check();
  // Takes the free spin: stores now and starts a full countdown. False (nothing changes) unless Ready.
  bool UseFreeSpin();

  State state() const { return current; }
  bool ShowsFreeButton() const { return current == State::Ready; }
  bool ShowsWatchButton() const { return current == State::CoolingDown; }
  bool ShowsTimer() const { return current == State::CoolingDown; }

  // Raised after every change of state, so the screen can show and hide its buttons.
  Event<> OnStateChange;

 private:
  void StartCooldown(int32_t seconds);
  void SetState(State s);

  DynamicDataManagerVorn& progress;
  TimerControllerVorn* timer;
  State current = State::CoolingDown;
  // The countdown may outlive this object (it runs on the progress store): it checks the token first.
  std::shared_ptr<int> alive = std::make_shared<int>(0);
};
