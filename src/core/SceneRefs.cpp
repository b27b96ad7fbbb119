/*
 * Turns authored paths into scene objects, searching either from the top of the tree or from the
 * component's own object. An empty path or null component counts as "no reference" and gives
 * nullptr without a log entry.
 */
#include "core/SceneRefs.h"

#include "platform/base/Console.h"

namespace SceneRefs {

SceneObject* RootOf(const Component* from) {
  SceneObject* o = from ? from->gameObject() : nullptr;
  while (o && o->parent()) o = o->parent();
  return o;
}

SceneObject* Resolve(const Component* from, const std::string& path) {
  if (path.empty() || !from) return nullptr;
  SceneObject* root = RootOf(from);
  // Answered before the lookup, so "." never reaches FindOrNull as a node name.
  if (path == ".") return root;
  SceneObject* found = root ? root->FindOrNull(path) : nullptr;
  if (!found) Console::LogError("Scene reference \"" + path + "\" of " + from->gameObject()->name() + " not found");
  return found;
}

SceneObject* ResolveLocal(const Component* from, const std::string& path) {
  if (path.empty() || !from) return nullptr;
  if (path == ".") return from->gameObject();
  SceneObject* found = from->gameObject()->FindOrNull(path);
  if (!found) Console::LogError("Reference \"" + path + "\" of " + from->gameObject()->name() + " not found");
  return found;
}

}  // namespace SceneRefs
