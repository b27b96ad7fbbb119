// Steady-state cost of the demo scene: heap allocations per frame and frame time, updated and drawn
// offscreen at 540x960. Prints its figures; run from the build folder.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "AllocationCounter.h"
#include "app/App.h"
#include "platform/base/Console.h"
#include "platform/render/SdlRenderer.h"
#include "platform/scene/Engine.h"

int main() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Console::SetEcho(false);
  Engine engine;
  auto renderer = SdlRenderer::Create(true, 540, 960);
  if (!renderer) {
    std::fprintf(stderr, "no renderer\n");
    return 1;
  }
  engine.SetRenderer(std::move(renderer));
  engine.SetDrawEveryFrame(true);
  RegisterAllComponents();
  RegisterScenes(engine);
  engine.LoadSceneNow("Demo");
  engine.RunFrames(240);  // warm caches: textures, text, pools, coroutine frames

  const int frames = 600;
  std::vector<double> ms;
  ms.reserve(frames);
  long long before = allocationCount.load();
  for (int i = 0; i < frames; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    engine.Tick(1.0f / 60.0f);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  long long allocs = allocationCount.load() - before;
  std::sort(ms.begin(), ms.end());
  std::printf("demo scene: %.2f heap allocations per frame (steady state, %d frames)\n",
              static_cast<double>(allocs) / frames, frames);
  std::printf("demo scene frame (update + offscreen draw 540x960): median %.3f ms, p99 %.3f ms\n", ms[frames / 2],
              ms[frames * 99 / 100]);
  return 0;
}
