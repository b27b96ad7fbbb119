#include "platform/scene/Template.h"

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Engine.h"

namespace {
std::map<std::string, ComponentRegistry::Factory>& Factories() {
  static std::map<std::string, ComponentRegistry::Factory> f;
  return f;
}
std::map<std::string, std::shared_ptr<const Template>>& Cache() {
  static std::map<std::string, std::shared_ptr<const Template>> c;
  return c;
}
constexpr int kMaxDepth = 32;  // nested templates that include themselves stop here

Vec3 ReadVec3(const nlohmann::json& n, const char* key, Vec3 def) {
  auto it = n.find(key);
  if (it == n.end()) return def;
  if (it->is_number()) {
    float v = it->get<float>();
    return {v, v, v};
  }
  if (!it->is_array()) return def;
  Vec3 v = def;
  if (it->size() > 0 && (*it)[0].is_number()) v.x = (*it)[0].get<float>();
  if (it->size() > 1 && (*it)[1].is_number()) v.y = (*it)[1].get<float>();
  if (it->size() > 2 && (*it)[2].is_number()) v.z = (*it)[2].get<float>();
  return v;
}

int ReadLayer(const nlohmann::json& n) {
  auto it = n.find("layer");
  if (it == n.end()) return 0;
  if (it->is_number_integer()) return it->get<int>();
  if (it->is_string()) return std::max(0, LayerMask::NameToLayer(it->get<std::string>()));
  return 0;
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
  if (!j || !j->is_object()) {
    Console::LogError("Template \"" + assetName + "\" not found or not an object");
    return nullptr;
  }
  auto t = FromJson(assetName, *j);
  cache[assetName] = t;
  return t;
}

void Template::ClearCache() { Cache().clear(); }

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
                   const std::string& parentPath) {
  if (!node.is_object() || depth > kMaxDepth) return nullptr;
  SceneObject* obj = nullptr;
  if (auto nested = node.find("template"); nested != node.end() && nested->is_string()) {
    auto t = Template::Load(nested->get<std::string>());
    if (!t) return nullptr;
    obj = Build(t->root(), parent, depth + 1, t->assetName(), "");
    if (!obj) return nullptr;
    if (auto name = node.find("name"); name != node.end() && name->is_string()) obj->SetName(name->get<std::string>());
  } else {
    const Fields n(node, asset, parentPath);
    obj = SceneObject::Create(n.String("name", "GameObject"), parent);
    const std::string path = parentPath.empty() ? obj->name() : parentPath + "/" + obj->name();
    obj->SetTag(n.String("tag", ""));
    obj->SetLayer(ReadLayer(node));
    if (auto it = node.find("components"); it != node.end() && it->is_array()) {
      for (auto& c : *it) {
        if (!c.is_object()) continue;
        auto type = c.find("type");
        auto comp = ComponentRegistry::Create(type != c.end() && type->is_string() ? type->get<std::string>() : "");
        if (!comp) continue;  // reported when the template was loaded
        const Fields fields = Fields::Component(c, asset, path, type->get<std::string>());
        bool enabled = comp->enabled();
        if (fields.Read("enabled", enabled)) comp->SetEnabled(enabled);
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
      for (auto& ch : *it) Build(ch, obj, depth + 1, asset, path);
  }
  Transform& t = obj->transform();
  t.SetLocalPosition(ReadVec3(node, "position", t.localPosition()));
  t.SetLocalEulerAngles(ReadVec3(node, "rotation", t.localEulerAngles()));
  t.SetLocalScale(ReadVec3(node, "scale", t.localScale()));
  if (node.contains("active") && node["active"].is_boolean()) obj->SetActive(node["active"].get<bool>());
  return obj;
}
}  // namespace

SceneObject* BuildNode(const nlohmann::json& node, SceneObject* parent, int depth, const std::string& asset) {
  return Build(node, parent, depth, asset, "");
}

SceneObject* Template::Instantiate(SceneObject* parent) const {
  Engine* e = parent ? parent->engine() : Engine::Current();
  if (!e) return nullptr;
  e->SuspendAwake();
  SceneObject* obj = BuildNode(json, parent, 0, asset);
  e->ResumeAwake();
  if (obj && !e->AwakeSuspended()) e->WakeTree(obj);
  return obj;
}
