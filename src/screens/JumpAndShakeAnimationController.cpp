/*
 * Builds one endless tween sequence in Start from the authored angles and kills it in OnDestroy;
 * the fields are read into it once, so they must be set before Start.
 */
#include "screens/JumpAndShakeAnimationController.h"

#include <nlohmann/json.hpp>

#include "platform/assets/Fields.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/tween/TweenManager.h"

void JumpAndShakeAnimationController::ReadFields(const Fields& fields) {
  originalRotate = fields.Vector3("originalRotate", originalRotate);
  targetRotate = fields.Vector3("targetRotate", targetRotate);
  time = fields.Float("time", time);
}

void JumpAndShakeAnimationController::Start() {
  SceneObject* self = gameObject();
  transform().SetLocalEulerAngles(originalRotate);
  // Each loop restarts from the starting tilt; the two turns are relative to where each one begins.
  Vec3 mid = originalRotate + targetRotate;
  // With the defaults, z goes 8, 8 - 8 = 0, 0 + 8 = 8 over 1.2 s, so the restart is seamless. A
  // targetRotate of -6 would end at 10 and jump back to 8.
  Vec3 end = mid + originalRotate;
  sequence = engine().tweens().Sequence();
  sequence.Insert(0, DOLocalRotate(self, mid, time).SetEase(Ease::InOutSine))
      .Insert(time, DOLocalRotate(self, end, time).SetEase(Ease::InOutSine))
      .SetLoops(-1)
      .SetTarget(self->Id());
}

void JumpAndShakeAnimationController::OnDestroy() { sequence.Kill(); }
