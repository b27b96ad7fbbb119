// Frame cost of the offscreen renderer on a busy scene: 200 sprites (a quarter of them turning, as cut-out
// rigs do), 30 outlined world texts and 50 shapes, all moving a little every frame. Prints the median and
// 90th percentile of DrawFrame over 200 frames, and the heap allocations made while drawing, with sprites at
// their own size and with the game's camera, which resizes them.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "platform/base/Console.h"
#include "platform/render/Camera.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/scene/Engine.h"

namespace {
struct Mover {
  SceneObject* obj;
  Vec3 base;
  float phase;
  bool turns;
};

double Percentile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1))];
}
}  // namespace

// An optional argument names a PNG file that receives the last frame, to look at what was measured.
int main(int argc, char** argv) {
  Console::SetEcho(true);
  Engine engine;
  auto created = SdlRenderer::Create(true, 540, 960);
  if (!created) return 1;
  SdlRenderer* renderer = created.get();
  engine.SetRenderer(std::move(created));

  SceneObject* camObj = SceneObject::Create("Main Camera");
  camObj->SetTag("MainCamera");
  camObj->transform().SetPosition({0, 0, -10});
  auto* cam = camObj->AddComponent<Camera>();
  cam->orthographicSize = 4.8f;  // 100 px per unit: sprites show at their own size
  cam->backgroundColor = Color::Hex(0x2b3a55);

  std::vector<Mover> movers;
  uint32_t seed = 12345;
  auto rnd = [&seed](float lo, float hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  for (int i = 0; i < 200; ++i) {
    SceneObject* o = SceneObject::Create("Sprite");
    Vec3 p{rnd(-2.4f, 2.4f), rnd(-4.4f, 4.4f), rnd(-1, 1)};
    o->transform().SetPosition(p);
    auto* s = o->AddComponent<SpriteRenderer>();
    s->SetSprite(i % 2 ? "sprites/test/badge" : "sprites/test/two_tone");
    s->sortingOrder = i % 5;
    movers.push_back({o, p, rnd(0, 6.28f), i % 4 == 0});
  }
  for (int i = 0; i < 30; ++i) {
    SceneObject* o = SceneObject::Create("Text");
    Vec3 p{rnd(-2, 2), rnd(-4, 4), 0};
    o->transform().SetPosition(p);
    auto* t = o->AddComponent<TextRenderer>();
    t->text = std::to_string(10 * (i + 1));
    t->text.insert(t->text.begin(), '+');
    t->fontSize = 0.36f;
    t->outlineWidth = 0.03f;
    t->sortingOrder = 10;
    movers.push_back({o, p, rnd(0, 6.28f), false});
  }
  for (int i = 0; i < 50; ++i) {
    SceneObject* o = SceneObject::Create("Shape");
    Vec3 p{rnd(-2.4f, 2.4f), rnd(-4.4f, 4.4f), 0};
    o->transform().SetPosition(p);
    auto* s = o->AddComponent<ShapeRenderer>();
    s->shape = static_cast<ShapeRenderer::Shape>(i % 3);
    s->size = {rnd(0.2f, 0.8f), rnd(0.2f, 0.8f)};
    s->color = Color(rnd(0, 1), rnd(0, 1), rnd(0, 1), 0.8f);
    movers.push_back({o, p, rnd(0, 6.28f), i % 3 == 0});
  }

  constexpr int kWarmup = 20, kFrames = 200;
  std::printf("bench_render: 200 sprites + 30 texts + 50 shapes, 540x960 offscreen, %d frames\n", kFrames);
  // 4.8: 100 px per unit, sprites at their own size; 7: the game's camera, every sprite resized.
  for (float orthographicSize : {4.8f, 7.0f}) {
    cam->orthographicSize = orthographicSize;
    std::vector<double> ms;
    long drawAllocations = 0;
    for (int f = 0; f < kWarmup + kFrames; ++f) {
      float t = static_cast<float>(f) / 60.0f;
      for (Mover& m : movers) {
        m.obj->transform().SetPosition(m.base +
                                       Vec3{0.05f * std::sin(t * 3 + m.phase), 0.05f * std::cos(t * 2 + m.phase), 0});
        if (m.turns) m.obj->transform().SetLocalEulerAngles({0, 0, 20 * std::sin(t * 4 + m.phase)});
      }
      bool measured = f >= kWarmup;
      allocationCount = 0;
      countAllocations = measured;
      auto start = std::chrono::steady_clock::now();
      renderer->DrawFrame(engine);
      auto end = std::chrono::steady_clock::now();
      countAllocations = false;
      if (!measured) continue;
      drawAllocations += allocationCount.load();
      ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::printf("  orthographicSize %.1f: DrawFrame median %.3f ms, p90 %.3f ms, %.2f heap allocations per frame\n",
                orthographicSize, Percentile(ms, 0.5), Percentile(ms, 0.9),
                static_cast<double>(drawAllocations) / kFrames);
  }
  std::printf("  scene drawables per frame: %d, text textures cached: %d\n", renderer->LastSceneDrawCount(),
              renderer->TextCacheSize());
  if (argc > 1 && !renderer->SaveScreenshot(argv[1])) return 1;
  return 0;
}
