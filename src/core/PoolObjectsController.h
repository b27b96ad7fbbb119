// The object pool: floors, entities, floating texts, flying coins and castle pieces are spawned from
// templates and given back instead of being created and destroyed. Templates are keyed by their root
// name (the first template registered under a name stays its source); idle clones wait, inactive, under
// the pool's own object in one FIFO queue per name.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>

#include "core/RecylableObjectController.h"
#include "core/Singleton.h"
#include "platform/scene/Template.h"

class PoolObjectsController : public UCExtension::Singleton<PoolObjectsController> {
 public:
  // An active instance of the template, under `parent` when one is given, at local position (0, 0, 0).
  RecylableObjectController* SpawnObject(const Template* tpl, Transform* parent = nullptr);
  // The same, placed at a world position after reparenting.
  RecylableObjectController* SpawnObject(const Template* tpl, Vec3 position, Transform* parent);
  // An active instance at a world position, parent unchanged.
  RecylableObjectController* SpawnObject(const Template* tpl, Vec3 position);
  template <typename T>
  T* SpawnObject(const Template* tpl, Transform* parent = nullptr) {
    auto* o = SpawnObject(tpl, parent);
    return o ? o->gameObject()->GetComponent<T>() : nullptr;
  }
  template <typename T>
  T* SpawnObject(const Template* tpl, Vec3 position, Transform* parent) {
    auto* o = SpawnObject(tpl, position, parent);
    return o ? o->gameObject()->GetComponent<T>() : nullptr;
  }
  // Gives an object back: it waits, inactive, under the pool. Its out-of-pool flag is not touched here.
  void DestroyObject(RecylableObjectController* obj);

  size_t IdleCount(const std::string& name) const;

 private:
  bool HasPrefabInPool(const std::string& name) const { return prefabPool.count(name) != 0; }
  void AddToPool(const Template* tpl);
  const Template* GetPrefab(const std::string& name) const;
  RecylableObjectController* GetNewObject(const std::string& name);
  RecylableObjectController* Prepare(const Template* tpl);

  std::map<std::string, const Template*> prefabPool;
  struct Idle {
    ObjectId id;  // checked before reuse: an idle clone destroyed by someone else is skipped
    RecylableObjectController* obj;
  };
  std::map<std::string, std::deque<Idle>> instantiatedObjects;
};
