/*
 * Builds, rearranges and tears down the object tree and decides when components wake. A parent's
 * children list or a scene's root list owns an object, and reparenting moves that ownership
 * between lists. hierarchyActive stores the combined state of an object and its ancestors, so
 * UpdateHierarchyActive pushes each change down the tree. Attach, RunAwake and
 * UpdateHierarchyActive can all wake components; they share the awoken and enabledCalled flags, so
 * none of them repeats an Awake or OnEnable already made.
 */
#include "platform/scene/SceneObject.h"

#include <algorithm>

#include "platform/base/Console.h"
#include "platform/scene/Engine.h"

bool ObjectId::Alive() const { return Get() != nullptr; }

// The id is looked up in the current engine, so without one it reads as dead, as does a default
// id, whose generation is 0.
SceneObject* ObjectId::Get() const {
  Engine* e = Engine::Current();
  return e && generation ? e->Resolve(*this) : nullptr;
}

SceneObject::SceneObject(Engine* engine, std::string name) : eng(engine), objName(std::move(name)) {
  id = eng->Register(this);
}

SceneObject::~SceneObject() {
  // Children first, then components, so a component's destructor still sees its object whole.
  while (!children.empty()) children.pop_back();
  while (!components.empty()) components.pop_back();
  eng->Unregister(id);
}

SceneObject* SceneObject::Create(std::string name, SceneObject* parent) {
  Engine* e = parent ? parent->eng : Engine::Current();
  if (!e) return nullptr;
  std::unique_ptr<SceneObject> obj(new SceneObject(e, std::move(name)));
  SceneObject* raw = obj.get();
  if (parent) {
    raw->parentObj = parent;
    // An object created under an inactive parent starts inactive too, so Attach stores its
    // components without waking them.
    raw->hierarchyActive = parent->hierarchyActive;
    parent->children.push_back(std::move(obj));
  } else {
    e->activeScene().AdoptRoot(std::move(obj));
  }
  return raw;
}

void SceneObject::Destroy(SceneObject* obj) {
  if (obj) obj->eng->QueueDestroy(obj);
}

void SceneObject::DestroyImmediate(SceneObject* obj) {
  if (!obj) return;
  obj->eng->DestroyNow(obj);
}

void SceneObject::DontDestroyOnLoad(SceneObject* obj) {
  if (!obj) return;
  // Only roots are held by a scene, so the whole tree around obj moves, even when obj sits deep
  // inside it.
  SceneObject* root = obj;
  while (root->parentObj) root = root->parentObj;
  Scene* s = root->ownerScene;
  Scene& keep = root->eng->keepAliveScene();
  if (!s || s == &keep) return;
  auto owned = s->ReleaseRoot(root);
  if (owned) keep.AdoptRoot(std::move(owned));
}

SceneObject* SceneObject::FindByName(std::string_view name) {
  Engine* e = Engine::Current();
  if (!e) return nullptr;
  for (Scene* s : {&e->activeScene(), &e->keepAliveScene()}) {
    for (auto& r : s->Roots()) {
      if (!r->activeInHierarchy()) continue;
      if (r->objName == name) return r.get();
      if (SceneObject* f = r->FindRecursive(name); f && f->activeInHierarchy()) return f;
    }
  }
  return nullptr;
}

Scene* SceneObject::scene() const {
  const SceneObject* r = this;
  while (r->parentObj) r = r->parentObj;
  return r->ownerScene;
}

Component* SceneObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->owner = this;
  components.push_back(std::move(c));
  // On an inactive object, or while waking is suspended, the component is only stored; RunAwake or
  // a later activation wakes it.
  if (hierarchyActive && !eng->AwakeSuspended()) {
    raw->awoken = true;
    raw->Awake();
    // Awake may have disabled or destroyed the component, switched the object off, or toggled it
    // so that OnEnable already ran, so the state is read again.
    if (raw->isEnabled && hierarchyActive && !raw->enabledCalled && !raw->destroyed) {
      raw->enabledCalled = true;
      raw->OnEnable();
    }
  }
  return raw;
}

void SceneObject::RunAwake() {
  if (!hierarchyActive) return;
  // Looping by index, with the size read each time, lets Awake and OnEnable add components: the
  // vector may reallocate, which would break an iterator.
  for (size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i].get();
    if (c->destroyed) continue;
    if (!c->awoken) {
      c->awoken = true;
      c->Awake();
    }
    if (c->isEnabled && hierarchyActive && !c->enabledCalled) {
      c->enabledCalled = true;
      c->OnEnable();
    }
  }
  for (size_t i = 0; i < children.size(); ++i) children[i]->RunAwake();
}

void SceneObject::SetActive(bool active) {
  if (selfActive == active) return;
  selfActive = active;
  UpdateHierarchyActive(parentObj ? parentObj->hierarchyActive : true);
}

void SceneObject::UpdateHierarchyActive(bool parentActive) {
  bool now = selfActive && parentActive;
  // Children depend only on this combined flag, so the walk stops when it stays the same.
  // Switching off a child of an inactive parent calls nothing.
  if (now == hierarchyActive) return;
  hierarchyActive = now;
  if (now) {
    if (!eng->AwakeSuspended()) {
      for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->destroyed || !hierarchyActive) continue;
        if (!c->awoken) {
          c->awoken = true;
          c->Awake();
        }
        if (c->isEnabled && hierarchyActive && !c->enabledCalled) {
          c->enabledCalled = true;
          c->OnEnable();
        }
      }
    }
  } else {
    for (size_t i = 0; i < components.size(); ++i) {
      Component* c = components[i].get();
      // Deactivation ends the routines of the object's components.
      eng->routines().StopAll(c);
      if (c->enabledCalled) {
        c->enabledCalled = false;
        c->OnDisable();
      }
    }
  }
  // Passes the member and not `now`, since a callback above may have switched this object again.
  for (size_t i = 0; i < children.size(); ++i) children[i]->UpdateHierarchyActive(hierarchyActive);
}

void SceneObject::SetParent(SceneObject* newParent, bool worldPositionStays) {
  if (newParent == parentObj) return;
  for (SceneObject* p = newParent; p; p = p->parentObj) {
    if (p == this) {
      Console::LogError("SetParent: an object cannot become a child of itself or of its own descendant");
      return;
    }
  }
  // World values depend on the old parent chain, so they and homeScene are read before the object
  // is unlinked.
  Vec3 worldPos = xform.position();
  Vec3 worldEuler = xform.eulerAngles();
  Vec3 worldScale = xform.lossyScale();

  std::unique_ptr<SceneObject> owned;
  Scene* homeScene = scene();
  if (parentObj) {
    auto& sib = parentObj->children;
    auto it = std::find_if(sib.begin(), sib.end(), [&](auto& c) { return c.get() == this; });
    owned = std::move(*it);
    sib.erase(it);
  } else if (ownerScene) {
    owned = ownerScene->ReleaseRoot(this);
  }
  if (!owned) return;
  parentObj = newParent;
  if (newParent) {
    ownerScene = nullptr;
    newParent->children.push_back(std::move(owned));
  } else {
    (homeScene ? homeScene : &eng->activeScene())->AdoptRoot(std::move(owned));
  }
  if (worldPositionStays) {
    xform.SetPosition(worldPos);
    xform.SetEulerAngles(worldEuler);
    // Divide out what the new parent chain contributes, so the object looks as large as before.
    Vec3 ps = newParent ? newParent->xform.lossyScale() : Vec3{1, 1, 1};
    // Read after SetEulerAngles, because lossyScale includes the cosine of the local tilt, which
    // has to be divided out as well. Without tilt, a world x scale of 2 under a parent of 4
    // becomes 2 / (4 * 1) = 0.5.
    Vec3 e = xform.localEulerAngles();
    float cy = std::cos(e.y * Mathf::Deg2Rad), cx = std::cos(e.x * Mathf::Deg2Rad);
    auto div = [](float a, float b) { return std::fabs(b) > 1e-6f ? a / b : a; };
    xform.SetLocalScale({div(worldScale.x, ps.x * cy), div(worldScale.y, ps.y * cx), div(worldScale.z, ps.z)});
  }
  UpdateHierarchyActive(newParent ? newParent->hierarchyActive : true);
}

int SceneObject::GetSiblingIndex() const {
  const auto& sib = parentObj ? parentObj->children : ownerScene ? ownerScene->roots : children;
  for (size_t i = 0; i < sib.size(); ++i)
    if (sib[i].get() == this) return static_cast<int>(i);
  return 0;
}

void SceneObject::SetSiblingIndex(int index) {
  auto* sib = parentObj ? &parentObj->children : ownerScene ? &ownerScene->roots : nullptr;
  if (!sib) return;
  int cur = GetSiblingIndex();
  auto owned = std::move((*sib)[static_cast<size_t>(cur)]);
  sib->erase(sib->begin() + cur);
  // Clamped after the removal, so index is the final position. Moving A in A B C D to 2 gives B C
  // A D, and 99 is cut to 3, the last place.
  index = std::clamp(index, 0, static_cast<int>(sib->size()));
  sib->insert(sib->begin() + index, std::move(owned));
}

SceneObject* SceneObject::FindOrNull(std::string_view path) const {
  const SceneObject* cur = this;
  size_t start = 0;
  while (cur && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string_view part =
        path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    // Empty parts are skipped: "A//B" and "/A/B/" mean "A/B", and an empty path yields this
    // object.
    if (!part.empty()) {
      const SceneObject* next = nullptr;
      for (auto& c : cur->children)
        if (c->objName == part) {
          next = c.get();
          break;
        }
      cur = next;
    }
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return const_cast<SceneObject*>(cur);
}

SceneObject* SceneObject::Find(std::string_view path) const {
  SceneObject* f = FindOrNull(path);
  if (!f) Console::LogError("Missing node \"" + std::string(path) + "\" under \"" + objName + "\"");
  return f;
}

// Checks all direct children before going deeper, so a child wins over a grandchild under an
// earlier sibling.
SceneObject* SceneObject::FindRecursive(std::string_view name) const {
  for (auto& c : children)
    if (c->objName == name) return c.get();
  for (auto& c : children)
    if (SceneObject* f = c->FindRecursive(name)) return f;
  return nullptr;
}

// Frees the marked components and shifts the rest, so it must not run inside a loop over the list.
void SceneObject::RemoveDestroyedComponents() {
  std::erase_if(components, [](const std::unique_ptr<Component>& c) { return c->destroyed; });
}
