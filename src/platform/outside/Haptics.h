// Device haptics: the one soft-impact pulse the game plays. This machine has no vibration motor, so a
// pulse is counted (tests and the headless runner read the count) and handed to the rumble hook, which a
// window backend may set to rumble a connected game controller. Main thread only.
#pragma once

#include <functional>

class Haptics {
 public:
  // One short, soft pulse.
  static void PlaySoftImpact();
  // Pulses played in the current game context.
  static int PulseCount();
  // Called at every pulse; empty to remove.
  static void SetRumbleHook(std::function<void()> hook);
};
