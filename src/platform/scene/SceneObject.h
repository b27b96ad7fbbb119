// Scene objects: a name, tag and layer, an active flag, a transform, children and components. An object
// owns its children and its components; everything else holds plain pointers or ObjectIds, valid until
// the object is destroyed (destruction happens at the end of the frame).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

class Scene;
class Engine;

// Generational id of a scene object: stays comparable after the object is gone and then reports dead.
struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;
  bool operator==(const ObjectId&) const = default;
  explicit operator bool() const { return generation != 0; }
  bool Alive() const;
  SceneObject* Get() const;  // nullptr once the object is destroyed
};

class SceneObject {
 public:
  // Creates an object in the current engine's active scene (or under `parent`).
  static SceneObject* Create(std::string name = "GameObject", SceneObject* parent = nullptr);
  // Destroys at the end of the frame (children and components with it).
  static void Destroy(SceneObject* obj);
  // Destroys now; for teardown and tests, never from inside the object's own callbacks.
  static void DestroyImmediate(SceneObject* obj);
  // Marks a root object to survive scene loads (moves it to the engine's keep-alive scene).
  static void DontDestroyOnLoad(SceneObject* obj);
  // First active object with the given name in the loaded scenes, or nullptr.
  static SceneObject* FindByName(std::string_view name);

  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  const std::string& name() const { return objName; }
  void SetName(std::string n) { objName = std::move(n); }
  const std::string& tag() const { return objTag; }
  void SetTag(std::string t) { objTag = std::move(t); }
  bool CompareTag(std::string_view t) const { return objTag == t; }
  int layer() const { return objLayer; }
  void SetLayer(int l) { objLayer = l; }
  ObjectId Id() const { return id; }

  bool activeSelf() const { return selfActive; }
  bool activeInHierarchy() const { return hierarchyActive; }
  // Activation runs OnEnable/OnDisable on the affected components; deactivation stops their routines.
  void SetActive(bool active);
  bool IsDestroyed() const { return destroyQueued; }

  Transform& transform() { return xform; }
  const Transform& transform() const { return xform; }
  SceneObject* parent() const { return parentObj; }
  int childCount() const { return static_cast<int>(children.size()); }
  SceneObject* GetChild(int i) const { return children[static_cast<size_t>(i)].get(); }
  // Moves this object under `newParent` (nullptr: a root of its scene). Keeps its world position unless told not to.
  void SetParent(SceneObject* newParent, bool worldPositionStays = true);
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  Scene* scene() const;
  Engine* engine() const { return eng; }

  // Node lookup by "A/B/C" path below this object: Find logs an error when missing (a broken template
  // should be loud), FindOrNull is silent, FindRecursive searches all descendants by name.
  SceneObject* Find(std::string_view path) const;
  SceneObject* FindOrNull(std::string_view path) const;
  SceneObject* FindRecursive(std::string_view name) const;

  template <typename T, typename... A>
  T* AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  Component* AddComponentRaw(std::unique_ptr<Component> c) { return Attach(std::move(c)); }
  template <typename T>
  T* GetComponent() const {
    for (auto& c : components)
      if (!c->destroyed)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <typename T>
  void GetComponents(std::vector<T*>& out) const {
    for (auto& c : components)
      if (!c->destroyed)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !hierarchyActive) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children)
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !hierarchyActive) return;
    GetComponents(out);
    for (auto& ch : children) ch->GetComponentsInChildren(out, includeInactive);
  }
  template <typename T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parentObj)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components; }
  const std::vector<std::unique_ptr<SceneObject>>& Children() const { return children; }

 private:
  friend class Scene;
  friend class Engine;
  friend class Component;
  explicit SceneObject(Engine* engine, std::string name);
  Component* Attach(std::unique_ptr<Component> c);
  void UpdateHierarchyActive(bool parentActive);
  void RunAwake();  // Awake + OnEnable of components not yet awake, in this active subtree
  void RemoveDestroyedComponents();

  Engine* eng;
  ObjectId id;
  std::string objName;
  std::string objTag;
  int objLayer = 0;
  bool selfActive = true;
  bool hierarchyActive = true;
  bool destroyQueued = false;
  Transform xform{this};
  SceneObject* parentObj = nullptr;
  Scene* ownerScene = nullptr;  // set on roots only
  std::vector<std::unique_ptr<SceneObject>> children;
  std::vector<std::unique_ptr<Component>> components;
};
