// Shared set-up of the UI tests: an engine with the UI components registered, a canvas, nodes laid out in
// code, pointer gestures fed through the input state, and an offscreen renderer for pixel checks.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/base/GameContext.h"
#include "platform/input/InputState.h"
#include "platform/render/SdlRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Ui.h"

namespace UiTest {

inline constexpr float kDt = 1.0f / 60.0f;

class Fixture : public ::testing::Test {
 public:
  Fixture() { RegisterUiToolkitComponents(); }

  // A node under `parent` (the canvas when null) with a RectTransform placed by anchors, size and position.
  RectTransform* Node(const std::string& name, Vec2 anchorMin, Vec2 anchorMax, Vec2 sizeDelta, Vec2 position = {},
                      Vec2 pivot = {0.5f, 0.5f}, SceneObject* parent = nullptr) {
    SceneObject* o = SceneObject::Create(name, parent ? parent : CanvasNode());
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->sizeDelta = sizeDelta;
    rt->pivot = pivot;
    rt->SetAnchoredPosition(position);
    return rt;
  }
  // A centred box of the given size and position, canvas units.
  RectTransform* Box(const std::string& name, Vec2 size, Vec2 position = {}, SceneObject* parent = nullptr) {
    return Node(name, {0.5f, 0.5f}, {0.5f, 0.5f}, size, position, {0.5f, 0.5f}, parent);
  }
  // A button with an image, clicks counted.
  Button* MakeButton(const std::string& name, Vec2 size, Vec2 position, int* clicks, SceneObject* parent = nullptr) {
    RectTransform* rt = Box(name, size, position, parent);
    rt->gameObject()->AddComponent<Image>();
    auto* b = rt->gameObject()->AddComponent<Button>();
    if (clicks) b->onClick.Add([clicks] { ++*clicks; });
    return b;
  }
  SceneObject* CanvasNode() {
    if (!canvasNode) canvasNode = UiTemplates::CreateCanvas("Canvas");
    return canvasNode;
  }
  Canvas* MainCanvas() { return CanvasNode()->GetComponent<Canvas>(); }

  // Screen point of a canvas-unit point of the main canvas.
  Vec2 Screen(Vec2 canvasPoint) { return MainCanvas()->CanvasToScreen().Apply(canvasPoint); }
  // Centre of a node on screen.
  Vec2 CenterOf(const RectTransform* rt) { return rt->ScreenRect().Center(); }

  void Down(Vec2 screen) {
    engine.input().QueuePointerDown(screen);
    engine.Tick(kDt);
  }
  void Move(Vec2 screen) {
    engine.input().QueuePointerMove(screen);
    engine.Tick(kDt);
  }
  void Up(Vec2 screen) {
    engine.input().QueuePointerUp(screen);
    engine.Tick(kDt);
  }
  void Tap(Vec2 screen) {
    Down(screen);
    Up(screen);
  }

  GameContext context;
  Engine engine;
  SceneObject* canvasNode = nullptr;
};

// The same with a 540×960 offscreen renderer and a black clear colour.
class DrawFixture : public Fixture {
 public:
  void SetUp() override {
    auto r = SdlRenderer::Create(true, 540, 960);
    ASSERT_NE(r, nullptr);
    renderer = r.get();
    renderer->SetClearColor(Color::Black());
    engine.SetRenderer(std::move(r));
  }
  void Draw() {
    engine.RequestDraw();
    engine.Tick(kDt);
  }
  Color Pixel(Vec2 screen) {
    return renderer->ReadPixel(static_cast<int>(std::floor(screen.x)), static_cast<int>(std::floor(screen.y)));
  }

  SdlRenderer* renderer = nullptr;
};

inline ::testing::AssertionResult SameColor(Color actual, Color expected, float tolerance = 4.0f / 255.0f) {
  if (std::fabs(actual.r - expected.r) <= tolerance && std::fabs(actual.g - expected.g) <= tolerance &&
      std::fabs(actual.b - expected.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << actual.r * 255 << ", " << actual.g * 255 << ", " << actual.b * 255
                                       << "), expected (" << expected.r * 255 << ", " << expected.g * 255 << ", "
                                       << expected.b * 255 << ")";
}

}  // namespace UiTest
