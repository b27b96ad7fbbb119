// Cost of the UI on a busy screen: the sample screen under a grid of 200 labelled buttons with a running
// particle effect. Measures a whole drawn frame (input handling, the hit test, the overlay pass) on the
// offscreen renderer, one hit test alone, and the heap allocations of a steady frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "AllocationCounter.h"
#include "platform/base/Console.h"
#include "platform/input/InputState.h"
#include "platform/render/SdlRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Ui.h"

namespace {

struct BusyScreen {
  Engine engine;
  SdlRenderer* renderer = nullptr;
  bool ok = false;

  BusyScreen() {
    Console::SetEcho(true);
    RegisterUiToolkitComponents();
    auto r = SdlRenderer::Create(true, 540, 960);
    if (!r) return;
    renderer = r.get();
    engine.SetRenderer(std::move(r));
    SceneObject* back = UiTemplates::CreateCanvas("Back", 0);
    if (!UiTemplates::Instantiate("test/SampleScreen", back)) return;
    SceneObject* grid = UiTemplates::CreateCanvas("Grid", 1);
    for (int row = 0; row < 20; ++row)
      for (int col = 0; col < 10; ++col) {
        SceneObject* b = SceneObject::Create("Button", grid);
        auto* rt = b->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 1};
        rt->pivot = {0, 1};
        rt->sizeDelta = {66, 58};
        rt->SetAnchoredPosition({6.0f + 71 * static_cast<float>(col), -6.0f - 63 * static_cast<float>(row)});
        b->AddComponent<Image>()->color = Color::Hex(0x3FA34D, 0.6f);
        b->AddComponent<Button>();
        SceneObject* label = SceneObject::Create("Label", b);
        label->AddComponent<RectTransform>()->Stretch();
        auto* t = label->AddComponent<Text>();
        t->text = std::to_string(row * 10 + col);
        t->fontSize = 24;
        t->outlineWidth = 2;
      }
    auto* fx = back->FindRecursive("Sparkles")->GetComponent<UIParticleSystem>();
    fx->loop = true;
    fx->rate = 60;
    fx->Play();
    engine.input().QueuePointerMove({270, 480});
    ok = true;
  }
};

void BM_UiFrame(benchmark::State& state) {
  BusyScreen s;
  if (!s.ok) {
    state.SkipWithError("no offscreen renderer or no sample screen");
    return;
  }
  for (int i = 0; i < 30; ++i) {  // warm the text and texture caches
    s.engine.RequestDraw();
    s.engine.Tick(1.0f / 60);
  }
  long allocs = 0;
  for (auto _ : state) {
    s.engine.RequestDraw();
    countAllocations = true;
    long before = allocationCount.load();
    s.engine.Tick(1.0f / 60);
    allocs += allocationCount.load() - before;
    countAllocations = false;
  }
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_UiFrame)->Unit(benchmark::kMillisecond);

void BM_UiRaycast(benchmark::State& state) {
  BusyScreen s;
  if (!s.ok) {
    state.SkipWithError("no offscreen renderer or no sample screen");
    return;
  }
  UiSystem* ui = UiSystem::Find(s.engine);
  float y = 0;
  for (auto _ : state) {
    y = y > 900 ? 0 : y + 37;
    benchmark::DoNotOptimize(ui->Raycast({270, y}));
  }
}
BENCHMARK(BM_UiRaycast)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
