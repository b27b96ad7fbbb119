#include "battle/CameraController.h"

#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenExtensions.h"

Camera* CameraController::camera() const {
  if (auto* c = gameObject()->GetComponent<Camera>()) return c;
  return gameObject()->GetComponentInChildren<Camera>(true);
}

void CameraController::Move(Vec3 position, float timeMove, Ease ease, std::function<void()> finish) {
  move.Kill();
  move = DOMove(gameObject(), position, timeMove).SetEase(ease).OnComplete([this, finish = std::move(finish)] {
    move = {};
    if (finish) finish();
  });
}

void CameraController::MoveTo(Vec3 position, float timeMove, std::function<void()> finish) {
  Move(position, timeMove, Ease::InOutSine, std::move(finish));
}

void CameraController::MoveToBoss(Vec3 position, float timeMove, std::function<void()> finish) {
  Move(position, timeMove, Ease::Linear, std::move(finish));
}

void CameraController::JumpTo(Vec3 position) {
  move.Kill();
  move = {};
  transform().SetPosition(position);
}
