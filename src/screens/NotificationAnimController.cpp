/*
 * Plays an endless up-and-down bounce on its own object by means of one tween sequence. The
 * resting position is captured on waking, and both starting and stopping write it back, so
 * repeated starts cannot make the object drift. `sequence` is the only running state: starting
 * goes through the stop path first, and destruction kills it.
 */
#include "screens/NotificationAnimController.h"

#include <nlohmann/json.hpp>

#include "platform/assets/Fields.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/tween/TweenManager.h"

void NotificationAnimController::ReadFields(const Fields& fields) {
  autoPlay = fields.Bool("autoPlay", autoPlay);
  TimeMove = fields.Float("TimeMove", TimeMove);
  MoveDistance = fields.Float("MoveDistance", MoveDistance);
  TargetScale = fields.Vector3("TargetScale", TargetScale);
  OriginalScale = fields.Vector3("OriginalScale", OriginalScale);
  if (std::string name; fields.Read("MoveEase", name)) MoveEase = EaseFromName(name);
  if (std::string name; fields.Read("ScaleEase", name)) ScaleEase = EaseFromName(name);
}

void NotificationAnimController::Awake() {
  // Must come before autoplay, since PlayEffect puts the object back at `restPos` before it
  // starts.
  restPos = transform().localPosition();
  if (autoPlay) PlayEffect();
}

void NotificationAnimController::PlayEffect() {
  StopEffect();
  transform().SetLocalScale(OriginalScale);
  SceneObject* self = gameObject();
  Vec3 top = restPos + Vec3{0, MoveDistance, 0};
  sequence = engine().tweens().Sequence();
  // The rise fills 0 to TimeMove and the fall TimeMove to twice that, so a cycle lasts 1 second
  // with the default 0.5.
  sequence.Insert(0, DOLocalMove(self, top, TimeMove).SetEase(MoveEase))
      .Insert(0, DOScale(self, TargetScale, TimeMove).SetEase(ScaleEase))
      .Insert(TimeMove, DOLocalMove(self, restPos, TimeMove).SetEase(MoveEase))
      .Insert(TimeMove, DOScale(self, OriginalScale, TimeMove).SetEase(ScaleEase))
      .SetLoops(-1)
      .SetUpdate(true)
      .SetTarget(self->Id());
}

void NotificationAnimController::StopEffect() {
  sequence.Kill();
  sequence = {};
  transform().SetLocalScale(TargetScale);
  transform().SetLocalPosition(restPos);
}

void NotificationAnimController::OnDestroy() { sequence.Kill(); }
