#include "platform/scene/Scene.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"

Scene::~Scene() {
  // Children go before parents so that no destructor sees a half-destroyed parent chain.
  while (!roots.empty()) roots.pop_back();
}

void Scene::AdoptRoot(std::unique_ptr<SceneObject> obj) {
  obj->ownerScene = this;
  obj->parentObj = nullptr;
  roots.push_back(std::move(obj));
}

std::unique_ptr<SceneObject> Scene::ReleaseRoot(SceneObject* obj) {
  auto it = std::find_if(roots.begin(), roots.end(), [&](auto& r) { return r.get() == obj; });
  if (it == roots.end()) return nullptr;
  auto out = std::move(*it);
  roots.erase(it);
  out->ownerScene = nullptr;
  return out;
}
