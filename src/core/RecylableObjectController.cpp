/*
 * Tracks one pooled object's time outside the pool: OnSpawn marks it as out and may start a timer,
 * and both the timer and a manual call return it through Recyle.
 */
#include "core/RecylableObjectController.h"

#include <nlohmann/json.hpp>

#include "core/PoolObjectsController.h"
#include "platform/assets/Fields.h"

void RecylableObjectController::OnSpawn() {
  isAvailabe = true;
  if (isAutoRecyle) StartCoroutine(AutoRecycle(timeAutoRecyle));
}

Routine RecylableObjectController::AutoRecycle(float seconds) {
  co_await WaitForSeconds(seconds);
  Recyle();
}

void RecylableObjectController::Recyle() {
  if (!isAvailabe) return;
  // Cleared before the pool call, so a repeated Recyle stops at the check above and cannot queue
  // the object twice.
  isAvailabe = false;
  if (auto* pool = PoolObjectsController::Ins()) pool->DestroyObject(this);
}

void RecylableObjectController::ReadFields(const Fields& f) {
  f.Read("isAutoRecyle", isAutoRecyle);
  f.Read("timeAutoRecyle", timeAutoRecyle);
}
