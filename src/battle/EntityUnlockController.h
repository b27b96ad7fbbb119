// Placed on a lockable object (a floor): flies a key to the lock, then opens the object.
#pragma once

#include <functional>
#include <string>

#include "battle/TowerEntityController.h"
#include "platform/scene/Component.h"

class EntityUnlockController : public Component {
 public:
  // The unlockable component on the same object, found when the object wakes.
  IUnlockableObjectController* lockedEntity = nullptr;
  // Where the key flies to (the lock).
  Transform* targetUnlock = nullptr;
  std::string unlockAudio;
  float timeUnlock = 0.5f;

  // Moves the key to the lock in timeUnlock seconds, then plays the unlock sound, opens the object and
  // calls `finish`.
  void UnlockEntity(SceneObject* key, std::function<void()> finish);

  void ReadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  std::string targetPath = "LockTarget";
};
