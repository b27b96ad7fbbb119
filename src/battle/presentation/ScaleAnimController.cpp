// The real-time scale pulse and its stop.
#include "battle/presentation/ScaleAnimController.h"

#include <nlohmann/json.hpp>

#include "battle/presentation/FieldReaders.h"
#include "platform/render/JsonFields.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/tween/TweenManager.h"

void ScaleAnimController::Awake() {
  if (!originalAuthored) originalScale = transform().localScale();
}

void ScaleAnimController::Start() {
  if (autoPlay) PlayAnim();
}

void ScaleAnimController::PlayAnim() {
  pulse.Kill();
  SceneObject* self = gameObject();
  transform().SetLocalScale(originalScale);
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
  transform().SetLocalScale(originalScale);
}

void ScaleAnimController::OnDestroy() { pulse.Kill(); }

void ScaleAnimController::ReadFields(const nlohmann::json& f) {
  autoPlay = JsonFields::Bool(f, "autoPlay", autoPlay);
  scale = FieldReaders::Vector3(f, "scale", scale);
  if (f.is_object() && f.contains("originalScale")) {
    originalScale = FieldReaders::Vector3(f, "originalScale", originalScale);
    originalAuthored = true;
  }
  time = JsonFields::Float(f, "time", time);
  time2 = JsonFields::Float(f, "time2", time2);
}
