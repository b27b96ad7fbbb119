// The local haptics stand-in.
#include "platform/outside/Haptics.h"

#include "platform/base/GameContext.h"

namespace {
// Each game context has its own count and hook. No lock guards them.
struct HapticsState {
  int pulses = 0;
  std::function<void()> rumbleHook;
};
HapticsState& Haptic() { return GameContext::Current().Get<HapticsState>(); }
}  // namespace

void Haptics::PlaySoftImpact() {
  HapticsState& s = Haptic();
  // Counted before the hook runs, so a hook that reads PulseCount sees the current pulse included.
  ++s.pulses;
  if (s.rumbleHook) s.rumbleHook();
}

int Haptics::PulseCount() { return Haptic().pulses; }

void Haptics::SetRumbleHook(std::function<void()> hook) { Haptic().rumbleHook = std::move(hook); }
