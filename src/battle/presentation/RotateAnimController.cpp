// The endless turn, as a tween that adds its angle on every loop.
#include "battle/presentation/RotateAnimController.h"

#include <nlohmann/json.hpp>

#include "platform/assets/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenExtensions.h"

void RotateAnimController::Start() {
  if (!trans) trans = transPath.empty() ? gameObject() : gameObject()->Find(transPath);
  if (!trans) return;
  Vec3 e = trans->transform().eulerAngles();
  // Each loop adds the turn again, so the object keeps turning the same way.
  loop = DORotate(trans, e + targetRotate, time).SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);
}

void RotateAnimController::OnDestroy() { loop.Kill(); }

void RotateAnimController::ReadFields(const Fields& f) {
  transPath = f.String("trans", transPath);
  targetRotate = f.Vector3("targetRotate", targetRotate);
  time = f.Float("time", time);
}
