#include "screens/JumpAndShakeAnimationController.h"

#include <nlohmann/json.hpp>

#include "platform/render/JsonFields.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/tween/TweenManager.h"

void JumpAndShakeAnimationController::ReadFields(const nlohmann::json& fields) {
  originalRotate = JsonFields::Vector3(fields, "originalRotate", originalRotate);
  targetRotate = JsonFields::Vector3(fields, "targetRotate", targetRotate);
  time = JsonFields::Float(fields, "time", time);
}

void JumpAndShakeAnimationController::Start() {
  SceneObject* self = gameObject();
  transform().SetLocalEulerAngles(originalRotate);
  // Each loop restarts from the starting tilt; the two turns are relative to where each one begins.
  Vec3 mid = originalRotate + targetRotate;
  Vec3 end = mid + originalRotate;
  sequence = engine().tweens().Sequence();
  sequence.Insert(0, DOLocalRotate(self, mid, time).SetEase(Ease::InOutSine))
      .Insert(time, DOLocalRotate(self, end, time).SetEase(Ease::InOutSine))
      .SetLoops(-1)
      .SetTarget(self->Id());
}

void JumpAndShakeAnimationController::OnDestroy() { sequence.Kill(); }
