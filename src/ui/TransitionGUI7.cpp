/*
 * Draws a full-screen curtain that fades in, holds and fades out, so that a caller can change the
 * scene behind it. The tweens and the overlay pass share only curtainColor.a and curtainActive:
 * ShowTransition animates them, and the pass reads them at each draw.
 */
#include "ui/TransitionGUI7.h"

#include <nlohmann/json.hpp>

#include "platform/render/JsonFields.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Engine.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/tween/TweenManager.h"

void TransitionGUI7::ReadFields(const nlohmann::json& fields) {
  timeShow = JsonFields::Float(fields, "timeShow", timeShow);
  timeWait = JsonFields::Float(fields, "timeWait", timeWait);
  // The alpha belongs to the running fade, so a colour read from the fields must not change it.
  float alpha = curtainColor.a;
  curtainColor = JsonFields::ColorValue(fields, "curtainColor", curtainColor);
  curtainColor.a = alpha;
}

void TransitionGUI7::Awake() {
  curtainActive = false;
  EnsureOverlayPass();
}

// Repeated each update because the renderer may be missing at Awake or replaced later.
void TransitionGUI7::Update() { EnsureOverlayPass(); }

void TransitionGUI7::OnDestroy() {
  seq.Kill();
  // The pass captures this, so it must go before the object does. A renderer that is no longer the
  // engine's is only compared, not called.
  if (passRenderer && engine().renderer() == passRenderer) passRenderer->RemoveOverlayPass(passId);
  passRenderer = nullptr;
  Singleton<TransitionGUI7>::OnDestroy();
}

void TransitionGUI7::EnsureOverlayPass() {
  Renderer* r = engine().renderer();
  if (!r || r == passRenderer) return;
  passRenderer = r;
  passId = r->AddOverlayPass([this](Renderer& renderer) {
    if (!curtainActive || curtainColor.a <= 0) return;
    Vec2 size = renderer.ScreenSize();
    renderer.FillRect({0, 0, size.x, size.y}, curtainColor, DrawOrder{1000, 0});
  });
}

void TransitionGUI7::ShowTransition(std::function<void()> stepFinish, std::function<void()> finish) {
  curtainActive = true;
  curtainColor.a = 0;
  seq.Kill();
  TweenManager& tweens = engine().tweens();
  auto getAlpha = [this] { return curtainColor.a; };
  auto setAlpha = [this](float a) { curtainColor.a = a; };
  TweenRef fadeIn = tweens.To(getAlpha, setAlpha, 1.0f, timeShow).SetEase(Ease::InOutSine);
  if (stepFinish) fadeIn.OnComplete(std::move(stepFinish));
  TweenRef fadeOut = tweens.To(getAlpha, setAlpha, 0.0f, timeShow).SetEase(Ease::InOutSine).OnComplete([this] {
    curtainActive = false;
  });
  seq = tweens.Sequence();
  // With timeShow 0.5 and timeWait 0.2, the fade-out starts at 0.7 and ends at 1.2 seconds.
  seq.Insert(0, fadeIn).Insert(timeShow + timeWait, fadeOut);
  if (finish) seq.OnComplete(std::move(finish));
}
