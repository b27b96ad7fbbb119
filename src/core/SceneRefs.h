// Scene references of the battle components: authored as node paths ("World/Hero") from the root of the
// scene tree the component lives in, resolved once when the component wakes. A path that is authored but
// missing is logged, so a broken scene is loud at load rather than silent at the first drag.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace SceneRefs {
// The top ancestor of the component's object.
SceneObject* RootOf(const Component* from);
// The object at `path` below the root (the root itself for "."); nullptr for an empty path. Missing
// objects of a non-empty path are logged with the component's object name.
SceneObject* Resolve(const Component* from, const std::string& path);
// The same below the component's own object (template-relative references).
SceneObject* ResolveLocal(const Component* from, const std::string& path);
template <typename T>
T* ResolveComponent(const Component* from, const std::string& path) {
  SceneObject* o = Resolve(from, path);
  return o ? o->GetComponent<T>() : nullptr;
}
}  // namespace SceneRefs
