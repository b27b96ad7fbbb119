// The spinning rings of a teleport gate.
#include "battle/presentation/TeleportGateController.h"

#include <nlohmann/json.hpp>

#include "platform/assets/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenExtensions.h"

void TeleportGateController::Start() {
  SceneObject* self = gameObject();
  // The order must match the keys in ReadFields, since paths are paired with parts by index.
  SceneObject** parts[] = {&spin1, &spin2, &s1, &s2, &s3, &s4};
  // A part that is already set wins over its path; one left null is skipped below.
  for (size_t i = 0; i < 6; ++i)
    if (!*parts[i] && i < paths.size() && !paths[i].empty()) *parts[i] = self->Find(paths[i]);
  for (SceneObject** p : parts) {
    if (!*p) continue;
    Vec3 e = (*p)->transform().localEulerAngles();
    // Each loop continues from the last end: a ring at 30 degrees goes to -330, then to -690.
    loops.push_back(
        DOLocalRotate(*p, {e.x, e.y, e.z - 360}, time).SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental));
  }
}

void TeleportGateController::OnDestroy() {
  for (TweenRef& t : loops) t.Kill();
  loops.clear();
}

void TeleportGateController::ReadFields(const Fields& f) {
  const char* keys[] = {"spin1", "spin2", "s1", "s2", "s3", "s4"};
  // Sized first, because each entry is also its own default.
  paths.resize(6);
  for (size_t i = 0; i < 6; ++i) paths[i] = f.String(keys[i], paths[i]);
  time = f.Float("time", time);
}
