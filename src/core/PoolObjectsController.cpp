/*
 * Lends out clones of templates and takes them back for reuse. Each spawn goes through Prepare,
 * which registers the template under its name if needed, and GetNewObject, which prefers a waiting
 * clone to a new one. The clone is then activated and placed before OnSpawn runs, so its spawn
 * logic sees the final position. DestroyObject closes the circle by queueing it under the same
 * name.
 */
#include "core/PoolObjectsController.h"

void PoolObjectsController::AddToPool(const Template* tpl) { prefabPool.emplace(tpl->name(), tpl); }

const Template* PoolObjectsController::GetPrefab(const std::string& name) const {
  auto it = prefabPool.find(name);
  return it == prefabPool.end() ? nullptr : it->second;
}

RecylableObjectController* PoolObjectsController::GetNewObject(const std::string& name) {
  auto q = instantiatedObjects.find(name);
  // Dead entries are dropped until a live one turns up: with a destroyed clone ahead of a live
  // one, the first pass discards the front and the second returns the other. The id is tested
  // first because the stored raw pointer may dangle.
  while (q != instantiatedObjects.end() && !q->second.empty()) {
    Idle idle = q->second.front();
    q->second.pop_front();
    SceneObject* o = idle.id.Get();
    if (o && !o->IsDestroyed()) return idle.obj;
  }
  const Template* tpl = GetPrefab(name);
  if (!tpl) return nullptr;
  SceneObject* clone = tpl->Instantiate(nullptr);
  if (!clone) return nullptr;
  auto* rc = clone->GetComponent<RecylableObjectController>();
  if (!rc) {
    Console::LogError("Template \"" + name + "\" has no RecylableObjectController on its root; it cannot be pooled");
    SceneObject::Destroy(clone);
    return nullptr;
  }
  // DestroyObject uses this name as the queue key, so it must match the name the clone is
  // requested by.
  rc->SetOriginalName(name);
  return rc;
}

RecylableObjectController* PoolObjectsController::Prepare(const Template* tpl) {
  if (!tpl) return nullptr;
  if (!HasPrefabInPool(tpl->name())) AddToPool(tpl);
  return GetNewObject(tpl->name());
}

RecylableObjectController* PoolObjectsController::SpawnObject(const Template* tpl, Transform* parent) {
  RecylableObjectController* obj = Prepare(tpl);
  if (!obj) return nullptr;
  if (parent) obj->gameObject()->SetParent(parent->gameObject(), false);
  obj->gameObject()->SetActive(true);
  obj->transform().SetLocalPosition({0, 0, 0});
  obj->OnSpawn();
  return obj;
}

RecylableObjectController* PoolObjectsController::SpawnObject(const Template* tpl, Vec3 position, Transform* parent) {
  RecylableObjectController* obj = Prepare(tpl);
  if (!obj) return nullptr;
  if (parent) obj->gameObject()->SetParent(parent->gameObject(), false);
  obj->gameObject()->SetActive(true);
  obj->transform().SetPosition(position);
  obj->OnSpawn();
  return obj;
}

RecylableObjectController* PoolObjectsController::SpawnObject(const Template* tpl, Vec3 position) {
  RecylableObjectController* obj = Prepare(tpl);
  if (!obj) return nullptr;
  // A reused clone is still under the pool's object here, where DestroyObject put it.
  obj->gameObject()->SetActive(true);
  obj->transform().SetPosition(position);
  obj->OnSpawn();
  return obj;
}

void PoolObjectsController::DestroyObject(RecylableObjectController* obj) {
  if (!obj) return;
  instantiatedObjects[obj->OriginalName()].push_back({obj->gameObject()->Id(), obj});
  obj->gameObject()->SetActive(false);
  obj->gameObject()->SetParent(gameObject(), false);
}

size_t PoolObjectsController::IdleCount(const std::string& name) const {
  auto it = instantiatedObjects.find(name);
  // Clones destroyed while waiting still count, since GetNewObject drops them only when it reaches
  // them.
  return it == instantiatedObjects.end() ? 0 : it->second.size();
}
