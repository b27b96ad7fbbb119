// The local haptics stand-in.
#include "platform/outside/Haptics.h"

namespace {
int pulses = 0;
std::function<void()>& RumbleHook() {
  static std::function<void()> hook;
  return hook;
}
}  // namespace

void Haptics::PlaySoftImpact() {
  ++pulses;
  if (RumbleHook()) RumbleHook()();
}

int Haptics::PulseCount() { return pulses; }

void Haptics::SetRumbleHook(std::function<void()> hook) { RumbleHook() = std::move(hook); }

void Haptics::ResetForTests() {
  pulses = 0;
  RumbleHook() = nullptr;
}
