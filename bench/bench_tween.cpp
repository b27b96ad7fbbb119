// Frame cost of the tween manager: advancing 10,000 running float tweens by one frame (over a setter, and
// in place), and 10,000 world moves of scene objects. Each figure is per frame; "allocs/frame" counts heap allocations
// inside the timed frames and must stay 0 in steady state.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "AllocationCounter.h"
#include "platform/base/Random.h"
#include "platform/scene/Engine.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/tween/TweenManager.h"

namespace {
constexpr int kTweens = 10000;
constexpr float kStep = 1.0f / 60;
}  // namespace

namespace {

void Report(benchmark::State& state, long allocationsBefore) {
  long frames = static_cast<long>(state.iterations());
  long allocations = allocationCount.load() - allocationsBefore;
  state.counters["allocs/frame"] = frames ? static_cast<double>(allocations) / frames : 0;
  state.counters["tweens"] = kTweens;
  state.SetItemsProcessed(state.iterations() * kTweens);
}

void BM_FloatTweensOneFrame(benchmark::State& state) {
  TweenManager tweens;
  std::vector<float> values(kTweens, 0.0f);
  for (int i = 0; i < kTweens; ++i) {
    float* v = &values[static_cast<size_t>(i)];
    tweens.To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f + i % 7, 0.5f + (i % 11) * 0.1f)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo);
  }
  tweens.Update(kStep, kStep);  // every tween reads its start value
  long before = allocationCount.load();
  for (auto _ : state) {
    tweens.Update(kStep, kStep);
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
  Report(state, before);
}
BENCHMARK(BM_FloatTweensOneFrame)->Unit(benchmark::kMicrosecond);

// The same tweens over the values themselves (no getter or setter to call).
void BM_InPlaceFloatTweensOneFrame(benchmark::State& state) {
  TweenManager tweens;
  std::vector<float> values(kTweens, 0.0f);
  for (int i = 0; i < kTweens; ++i)
    tweens.To(&values[static_cast<size_t>(i)], 1.0f + i % 7, 0.5f + (i % 11) * 0.1f)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo);
  tweens.Update(kStep, kStep);
  long before = allocationCount.load();
  for (auto _ : state) {
    tweens.Update(kStep, kStep);
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
  Report(state, before);
}
BENCHMARK(BM_InPlaceFloatTweensOneFrame)->Unit(benchmark::kMicrosecond);

void BM_ObjectMovesOneFrame(benchmark::State& state) {
  Engine engine;
  Random rng(3);
  SceneObject* root = SceneObject::Create("Root");
  for (int i = 0; i < kTweens; ++i) {
    SceneObject* obj = SceneObject::Create("Mover", i % 2 ? root : nullptr);  // half of them under a parent
    DOMove(obj, Vec3{rng.Range(-5.0f, 5.0f), rng.Range(-5.0f, 5.0f), 0}, rng.Range(0.5f, 2.0f))
        .SetEase(Ease::OutQuad)
        .SetLoops(-1, LoopType::Yoyo);
  }
  TweenManager& tweens = engine.tweens();
  tweens.Update(kStep, kStep);
  long before = allocationCount.load();
  for (auto _ : state) {
    tweens.Update(kStep, kStep);
    benchmark::ClobberMemory();
  }
  Report(state, before);
}
BENCHMARK(BM_ObjectMovesOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
