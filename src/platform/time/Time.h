// Game time of the running engine: scaled delta and total time, real (unscaled) time, the fixed step and
// the frame count. Waits are in game time unless a caller asks for real time.
#pragma once

#include <cstdint>

struct TimeState {
  float timeScale = 1.0f;
  float deltaTime = 0;          // scaled seconds of this frame
  float unscaledDeltaTime = 0;  // real seconds of this frame
  double time = 0;              // scaled seconds since start
  double unscaledTime = 0;      // real seconds since start
  float fixedDeltaTime = 0.02f;
  double fixedTime = 0;
  int64_t frameCount = 0;
  // Advances by one frame of dt real seconds.
  void Advance(float dt) {
    unscaledDeltaTime = dt;
    deltaTime = dt * timeScale;
    unscaledTime += dt;
    time += deltaTime;
    ++frameCount;
  }
};

// Static view of the current engine's time, for game code.
class Time {
 public:
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static double GameTime();
  static double RealTime();
  static float TimeScale();
  static void SetTimeScale(float scale);
  static float FixedDeltaTime();
  static int64_t FrameCount();
};
