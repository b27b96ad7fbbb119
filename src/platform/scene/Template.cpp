/*
 * Turns JSON descriptions into live object trees. Load takes a template from the cache or from the
 * current engine's assets, and the constructor validates it, which logs problems but rejects
 * nothing. Instantiate suspends waking, lets Build recurse over the nodes and then wakes the
 * finished tree, so fields are in place before Awake. Factories must be registered before a
 * template naming them is loaded, or Validate reports their types as unknown.
 */
#include "platform/scene/Template.h"

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Engine.h"

namespace {
// A local static is created on first use, so types can register during static initialisation in
// whatever order.
std::map<std::string, ComponentRegistry::Factory>& Factories() {
  static std::map<std::string, ComponentRegistry::Factory> f;
  return f;
}
std::map<std::string, std::shared_ptr<const Template>>& Cache() {
  static std::map<std::string, std::shared_ptr<const Template>> c;
  return c;
}
constexpr int kMaxDepth = 32;  // nested templates that include themselves stop here

// A vector, or one number for all three parts (a uniform scale).
Vec3 ReadVec3(const Fields& n, const char* key, Vec3 def) {
  if (float v = 0; n.IsNumber(key) && n.Read(key, v)) return {v, v, v};
  return n.Vector3(key, def);
}

// A layer by number or by name; an unknown name is the default layer.
int ReadLayer(const Fields& n) {
  if (n.IsText("layer")) return std::max(0, LayerMask::NameToLayer(n.String("layer", "")));
  return n.Int("layer", 0);
}
}  // namespace

void ComponentRegistry::Register(const std::string& typeName, Factory factory) {
  Factories()[typeName] = std::move(factory);
}
bool ComponentRegistry::Has(const std::string& typeName) { return Factories().count(typeName) != 0; }
std::unique_ptr<Component> ComponentRegistry::Create(const std::string& typeName) {
  auto it = Factories().find(typeName);
  return it == Factories().end() ? nullptr : it->second();
}

Template::Template(std::string assetName, nlohmann::json root) : asset(std::move(assetName)), json(std::move(root)) {
  // rootName is declared before json, so it has to wait for the body, where json is filled.
  rootName = Fields(json, asset).String("name", asset);
  Validate(json, rootName, 0);
}

std::shared_ptr<const Template> Template::FromJson(std::string assetName, nlohmann::json root) {
  return std::shared_ptr<const Template>(new Template(std::move(assetName), std::move(root)));
}

std::shared_ptr<const Template> Template::Load(const std::string& assetName) {
  auto& cache = Cache();
  if (auto it = cache.find(assetName); it != cache.end()) return it->second;
  Engine* e = Engine::Current();
  const nlohmann::json* j = e ? e->assets().LoadJson(assetName) : nullptr;
  // A failure is not cached, so the next call looks again and logs again.
  if (!j || !j->is_object()) {
    Console::LogError("Template \"" + assetName + "\" not found or not an object");
    return nullptr;
  }
  // The template copies the JSON and so does not depend on how long the asset database keeps its
  // own.
  auto t = FromJson(assetName, *j);
  cache[assetName] = t;
  return t;
}

void Template::ClearCache() { Cache().clear(); }

// Reports only; Build later skips what it cannot use. A "template" reference is not followed here,
// it is loaded when Build reaches it.
void Template::Validate(const nlohmann::json& node, const std::string& path, int depth) const {
  if (depth > kMaxDepth) {
    Console::LogError("Template \"" + asset + "\" nests too deeply at " + path);
    return;
  }
  if (!node.is_object()) {
    Console::LogError("Template \"" + asset + "\": node " + path + " is not an object");
    return;
  }
  if (auto it = node.find("components"); it != node.end() && it->is_array()) {
    for (auto& c : *it) {
      std::string type = Fields(c, asset, path).String("type", "");
      if (!ComponentRegistry::Has(type))
        Console::LogError("Template \"" + asset + "\": unknown component type \"" + type + "\" on " + path);
    }
  }
  if (auto it = node.find("children"); it != node.end() && it->is_array())
    for (auto& ch : *it) Validate(ch, path + "/" + Fields(ch, asset, path).String("name", "?"), depth + 1);
}

namespace {
// `asset` and `path` (the node names from the template's root) name where a bad field was authored.
SceneObject* Build(const nlohmann::json& node, SceneObject* parent, int depth, const std::string& asset,
                   const std::string& parentPath, Fields::Reported* reported) {
  // The root has depth 0 and a child or a nested template adds one, so 33 is the first depth
  // refused.
  if (!node.is_object() || depth > kMaxDepth) return nullptr;
  SceneObject* obj = nullptr;
  auto nested = node.find("template");
  const bool isReference = nested != node.end() && nested->is_string();
  if (isReference) {
    auto t = Template::Load(nested->get<std::string>());
    if (!t) return nullptr;
    // The nested template brings its own asset name, path start and set of reported fields, so an
    // error names the asset the bad field was written in.
    obj = Build(t->root(), parent, depth + 1, t->assetName(), "", t->reportedFields());
    if (!obj) return nullptr;
    if (auto name = node.find("name"); name != node.end() && name->is_string()) obj->SetName(name->get<std::string>());
  } else {
    Fields named(node, asset, parentPath);
    obj = SceneObject::Create(named.ReportOnceInto(reported).String("name", "GameObject"), parent);
  }
  const std::string path = parentPath.empty() ? obj->name() : parentPath + "/" + obj->name();
  Fields n = Fields::Component(node, asset, path, "node");
  n.ReportOnceInto(reported);
  // A reference node changes only the name, transform and active flag of what it includes; its own
  // tag, layer, components and children are not read.
  if (!isReference) {
    obj->SetTag(n.String("tag", ""));
    obj->SetLayer(ReadLayer(n));
    if (auto it = node.find("components"); it != node.end() && it->is_array()) {
      for (auto& c : *it) {
        if (!c.is_object()) continue;
        auto type = c.find("type");
        auto comp = ComponentRegistry::Create(type != c.end() && type->is_string() ? type->get<std::string>() : "");
        if (!comp) continue;  // reported when the template was loaded
        Fields fields = Fields::Component(c, asset, path, type->get<std::string>());
        fields.ReportOnceInto(reported);
        bool enabled = comp->enabled();
        if (fields.Read("enabled", enabled)) comp->SetEnabled(enabled);
        // Attach wakes an active object's component at once unless waking is suspended.
        // Instantiate suspends it, so fields are read first; a direct caller of BuildNode has to
        // do the same to get that order.
        Component* raw = obj->AddComponentRaw(std::move(comp));
        // The reader itself never throws; this guards against a component's own code doing so.
        try {
          raw->ReadFields(fields);
        } catch (const std::exception& ex) {
          Console::LogError("Template field error at " + fields.where() + ": " + ex.what());
        }
      }
    }
    if (auto it = node.find("children"); it != node.end() && it->is_array())
      for (auto& ch : *it) Build(ch, obj, depth + 1, asset, path, reported);
  }
  // The current values are the defaults, so a reference keeps what the nested template set and
  // replaces only what it names. A nested scale of 2 with 3 given here ends as 3, not 6.
  Transform& t = obj->transform();
  t.SetLocalPosition(ReadVec3(n, "position", t.localPosition()));
  t.SetLocalEulerAngles(ReadVec3(n, "rotation", t.localEulerAngles()));
  t.SetLocalScale(ReadVec3(n, "scale", t.localScale()));
  if (bool active = true; n.Read("active", active)) obj->SetActive(active);
  return obj;
}
}  // namespace

SceneObject* BuildNode(const nlohmann::json& node, SceneObject* parent, int depth, const std::string& asset,
                       std::set<std::string>* reported) {
  return Build(node, parent, depth, asset, "", reported);
}

SceneObject* Template::Instantiate(SceneObject* parent) const {
  Engine* e = parent ? parent->engine() : Engine::Current();
  if (!e) return nullptr;
  e->SuspendAwake();
  SceneObject* obj = BuildNode(json, parent, 0, asset, &reported);
  e->ResumeAwake();
  // Waking can still be suspended here when this call runs inside another suspended stretch; the
  // tree is then left asleep.
  if (obj && !e->AwakeSuspended()) e->WakeTree(obj);
  return obj;
}
