/*
 * Funnels the tweened moves into one private Move, which owns the single tween handle and replaces
 * whatever move was running. The rig travels by tween, while the camera under it is told the whole
 * journey at the start and its end through EndTravel. JumpTo drops the same handle and sets the
 * position directly.
 */
#include "battle/CameraController.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenExtensions.h"

Camera* CameraController::camera() const {
  if (auto* c = gameObject()->GetComponent<Camera>()) return c;
  return gameObject()->GetComponentInChildren<Camera>(true);
}

void CameraController::Move(Vec3 position, float timeMove, Ease ease, std::function<void()> finish, float size) {
  move.Kill();
  EndTravel();
  move = DOMove(gameObject(), position, timeMove).SetEase(ease).OnComplete([this, finish = std::move(finish)] {
    // The handle is cleared before finish runs, so finish may start a new move without having it
    // wiped afterwards.
    move = {};
    EndTravel();
    if (finish) finish();
  });
  Camera* view = camera();
  const Vec3 from = transform().position();
  if (view && move.IsValid()) {
    // The camera may sit off the rig's centre; it travels as the rig does.
    const Vec2 at = view->transform().position().xy();
    const float toSize = size > 0 ? size : view->orthographicSize;
    view->BeginTravel(at, view->orthographicSize, at + (position - from).xy(), toSize);
  }
  Camera* cam = size > 0 ? view : nullptr;
  if (!cam) return;
  const float path = (position - from).Length();
  const float fromSize = cam->orthographicSize;
  // A path this short cannot serve as the divisor below, so the size is set directly.
  if (path <= 1e-4f || !move.IsValid()) {
    cam->orthographicSize = size;
    return;
  }
  // The zoom follows the eased move: the share of the way covered is the share of the zoom done.
  move.OnUpdate([this, cam, from, path, fromSize, size] {
    // After 3 of 12 units the share is 0.25, so a zoom from 5 to 9 stands at 6.
    const float done = std::clamp((transform().position() - from).Length() / path, 0.0f, 1.0f);
    cam->orthographicSize = fromSize + (size - fromSize) * done;
  });
}

void CameraController::EndTravel() {
  if (Camera* view = camera()) view->EndTravel();
}

// Size comes before time: MoveTo(p, 6, 2) zooms to 6 in 2 s, while MoveTo(p, 2) only moves.
void CameraController::MoveTo(Vec3 position, float size, float timeMove, std::function<void()> finish) {
  Move(position, timeMove, Ease::InOutSine, std::move(finish), size);
}

void CameraController::JumpTo(Vec3 position, float size) {
  JumpTo(position);
  if (Camera* cam = size > 0 ? camera() : nullptr) cam->orthographicSize = size;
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
  EndTravel();
  transform().SetPosition(position);
}
