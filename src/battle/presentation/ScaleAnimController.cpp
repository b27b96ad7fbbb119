// The real-time scale pulse and its stop.
#include "battle/presentation/ScaleAnimController.h"

#include <nlohmann/json.hpp>

#include "platform/assets/Fields.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/tween/TweenManager.h"

// The scale is captured here, before Start can set the pulse going and change it.
void ScaleAnimController::Awake() {
  if (!originalAuthored) originalScale = transform().localScale();
}

void ScaleAnimController::Start() {
  if (autoPlay) PlayAnim();
}

void ScaleAnimController::PlayAnim() {
  // A pulse still running would fight the new one over the same scale.
  pulse.Kill();
  SceneObject* self = gameObject();
  transform().SetLocalScale(originalScale);
  // One beat grows for time and shrinks for time2, 1.1 seconds with the defaults, and repeats
  // until killed.
  pulse = engine()
              .tweens()
              .Sequence()
              .Append(DOScale(self, scale, time).SetEase(Ease::InOutSine))
              .Append(DOScale(self, originalScale, time2).SetEase(Ease::InOutSine))
              .SetLoops(-1)
              .SetUpdate(true)
              .SetTarget(self->Id());
}

void ScaleAnimController::StopAnim() {
  pulse.Kill();
  pulse = TweenRef();
  // The kill can fall in the middle of a beat, so the scale is put back by hand.
  transform().SetLocalScale(originalScale);
}

void ScaleAnimController::OnDestroy() { pulse.Kill(); }

void ScaleAnimController::ReadFields(const Fields& f) {
  autoPlay = f.Bool("autoPlay", autoPlay);
  scale = f.Vector3("scale", scale);
  // The flag keeps Awake from overwriting an authored scale.
  if (f.Read("originalScale", originalScale)) originalAuthored = true;
  time = f.Float("time", time);
  time2 = f.Float("time2", time2);
}
