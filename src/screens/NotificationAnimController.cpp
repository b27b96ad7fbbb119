#include "screens/NotificationAnimController.h"

#include <nlohmann/json.hpp>

#include "platform/render/JsonFields.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/tween/TweenManager.h"

void NotificationAnimController::ReadFields(const nlohmann::json& fields) {
  autoPlay = JsonFields::Bool(fields, "autoPlay", autoPlay);
  TimeMove = JsonFields::Float(fields, "TimeMove", TimeMove);
  MoveDistance = JsonFields::Float(fields, "MoveDistance", MoveDistance);
  TargetScale = JsonFields::Vector3(fields, "TargetScale", TargetScale);
  OriginalScale = JsonFields::Vector3(fields, "OriginalScale", OriginalScale);
  if (auto it = fields.find("MoveEase"); it != fields.end() && it->is_string())
    MoveEase = EaseFromName(it->get<std::string>());
  if (auto it = fields.find("ScaleEase"); it != fields.end() && it->is_string())
    ScaleEase = EaseFromName(it->get<std::string>());
}

void NotificationAnimController::Awake() {
  restPos = transform().localPosition();
  if (autoPlay) PlayEffect();
}

void NotificationAnimController::PlayEffect() {
  StopEffect();
  transform().SetLocalScale(OriginalScale);
  SceneObject* self = gameObject();
  Vec3 top = restPos + Vec3{0, MoveDistance, 0};
  sequence = engine().tweens().Sequence();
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
