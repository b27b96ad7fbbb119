/*
 * Plays an endless bob on its object: it rises by MoveDistance while scaling to TargetScale, then
 * returns to its rest position and OriginalScale. Awake records the rest position, which both
 * PlayEffect and StopEffect rely on, so it has to run before either. A single looping sequence
 * drives move and scale together, and starting always goes through StopEffect, so two sequences
 * never compete for the transform.
 */
#include "ui/NotificationAnimController.h"

#include <nlohmann/json.hpp>

#include "platform/render/JsonFields.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/tween/TweenManager.h"

namespace {
// Gives the whole default when the key is absent, is not an array or has fewer than two entries.
// Otherwise each component falls back by itself: [2, 3] keeps the default z, and [2, "a", 4] keeps
// the default y.
Vec3 ReadVec3(const nlohmann::json& fields, const char* key, Vec3 def) {
  auto it = fields.find(key);
  if (it == fields.end() || !it->is_array() || it->size() < 2) return def;
  auto at = [&](size_t i, float d) { return i < it->size() && (*it)[i].is_number() ? (*it)[i].get<float>() : d; };
  return {at(0, def.x), at(1, def.y), at(2, def.z)};
}
}  // namespace

void NotificationAnimController::ReadFields(const nlohmann::json& fields) {
  autoPlay = JsonFields::Bool(fields, "autoPlay", autoPlay);
  TimeMove = JsonFields::Float(fields, "TimeMove", TimeMove);
  MoveDistance = JsonFields::Float(fields, "MoveDistance", MoveDistance);
  TargetScale = ReadVec3(fields, "TargetScale", TargetScale);
  OriginalScale = ReadVec3(fields, "OriginalScale", OriginalScale);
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
  // With TimeMove 0.5 the rise fills 0 to 0.5 and the return 0.5 to 1, so each loop ends where the
  // next begins and no jump shows.
  sequence.Insert(0, DOLocalMove(self, top, TimeMove).SetEase(MoveEase))
      .Insert(0, DOScale(self, TargetScale, TimeMove).SetEase(ScaleEase))
      .Insert(TimeMove, DOLocalMove(self, restPos, TimeMove).SetEase(MoveEase))
      .Insert(TimeMove, DOScale(self, OriginalScale, TimeMove).SetEase(ScaleEase))
      .SetLoops(-1)
      .SetUpdate(true)
      .SetTarget(self->Id());
}

// The object rests at TargetScale, not OriginalScale; PlayEffect therefore sets OriginalScale
// again after calling this.
void NotificationAnimController::StopEffect() {
  sequence.Kill();
  sequence = {};
  transform().SetLocalScale(TargetScale);
  transform().SetLocalPosition(restPos);
}

void NotificationAnimController::OnDestroy() { sequence.Kill(); }
