/*
 * Runs at most one scale tween: a restart kills the previous one before zeroing the scale, and
 * destruction kills whatever still runs.
 */
#include "screens/ScaleUpAnimationController.h"

#include "platform/scene/SceneObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenExtensions.h"

void ScaleUpAnimationController::ScaleUp(std::function<void()> finish) {
  tween.Kill();
  transform().SetLocalScale({0, 0, 0});
  tween = DOScale(gameObject(), Vec3{1, 1, 1}, kDuration).SetEase(Ease::OutBack);
  if (finish) tween.OnComplete(std::move(finish));
}

void ScaleUpAnimationController::OnDestroy() { tween.Kill(); }
