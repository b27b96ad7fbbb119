// The whole game booted for a benchmark, as the app boots it: a game context of its own, an in-memory store, an engine
// drawing every frame offscreen at 540x960 (the headless size), every component type and scene registered and the audio
// on its null device. Construct it, load a scene and step frames; the destructor stops the audio.
#pragma once

#include <chrono>
#include <cstdlib>
#include <memory>

#include "app/App.h"
#include "core/AudioRegistration.h"
#include "platform/base/Console.h"
#include "platform/base/GameContext.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/render/SdlRenderer.h"
#include "platform/scene/Engine.h"

using BenchClock = std::chrono::steady_clock;
inline double Ms(BenchClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

class GameBench {
 public:
  // window: in a window on the display SDL finds, as the app opens it, instead of offscreen.
  explicit GameBench(bool window = false) {
    if (!window) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Console::SetEcho(false);
    PlayerPrefs::SetStore(&store);
    owned = std::make_unique<Engine>();
    Engine& e = *owned;
    auto renderer = SdlRenderer::Create(!window, 540, 960, "Spirebound");
    if (!renderer) return;
    e.SetRenderer(std::move(renderer));
    e.SetDrawEveryFrame(true);
    RegisterAllComponents();
    RegisterScenes(e);
    StartAudio(true);
    ready = true;
  }
  ~GameBench() {
    if (ready) StopAudio();
    owned.reset();
  }
  GameBench(const GameBench&) = delete;
  GameBench& operator=(const GameBench&) = delete;

  // False when no offscreen renderer could be made.
  bool Ready() const { return ready; }
  Engine& engine() { return *owned; }

 private:
  GameContext context;  // made first, gone last: it outlives the engine, as in the app
  MemoryPrefStore store;
  std::unique_ptr<Engine> owned;
  bool ready = false;
};
