#include "core/RecylableObjectController.h"

#include <nlohmann/json.hpp>

#include "core/PoolObjectsController.h"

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
  isAvailabe = false;
  if (auto* pool = PoolObjectsController::Ins()) pool->DestroyObject(this);
}

void RecylableObjectController::ReadFields(const nlohmann::json& f) {
  isAutoRecyle = f.value("isAutoRecyle", isAutoRecyle);
  timeAutoRecyle = f.value("timeAutoRecyle", timeAutoRecyle);
}
