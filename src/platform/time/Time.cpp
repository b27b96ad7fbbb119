/*
 * Forwards static time calls to the current engine's TimeState; with no engine, one shared default
 * state answers, so deltas read 0.
 */
#include "platform/time/Time.h"

#include "platform/scene/Engine.h"

namespace {
TimeState& Now() {
  static TimeState none;
  Engine* e = Engine::Current();
  return e ? e->time() : none;
}
}  // namespace

float Time::DeltaTime() { return Now().deltaTime; }
float Time::UnscaledDeltaTime() { return Now().unscaledDeltaTime; }
double Time::GameTime() { return Now().time; }
double Time::RealTime() { return Now().unscaledTime; }
float Time::TimeScale() { return Now().timeScale; }
// Negative scales become 0, so a scale can stop game time but not reverse it.
void Time::SetTimeScale(float scale) { Now().timeScale = scale < 0 ? 0 : scale; }
float Time::FixedDeltaTime() { return Now().fixedDeltaTime; }
int64_t Time::FrameCount() { return Now().frameCount; }
