/*
 * Waking pairs the lock's position with the first unlockable component on the object; the key's
 * flight then uses both, so UnlockEntity needs Awake to have run.
 */
#include "battle/EntityUnlockController.h"

#include <nlohmann/json.hpp>

#include "battle/BattleSound.h"
#include "platform/assets/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenExtensions.h"

void EntityUnlockController::ReadFields(const Fields& fields) {
  fields.Read("targetUnlock", targetPath);
  fields.Read("unlockAudio", unlockAudio);
  fields.Read("timeUnlock", timeUnlock);
}

void EntityUnlockController::Awake() {
  for (auto& c : gameObject()->Components())
    if (auto* u = dynamic_cast<IUnlockableObjectController*>(c.get())) {
      lockedEntity = u;
      break;
    }
  SceneObject* target = targetPath.empty() ? nullptr : gameObject()->FindOrNull(targetPath);
  // Falls back to the object's own transform, so `targetUnlock` is never null after this.
  targetUnlock = target ? &target->transform() : &transform();
}

void EntityUnlockController::UnlockEntity(SceneObject* key, std::function<void()> finish) {
  // Without a key nothing opens and `finish` is not called.
  if (!key) return;
  key->SetParent(gameObject(), true);
  DOMove(key, targetUnlock->position(), timeUnlock).OnComplete([this, finish = std::move(finish)] {
    PlayBattleSfx(unlockAudio);
    if (lockedEntity) lockedEntity->Unlock();
    if (finish) finish();
  });
}
