#include "platform/scene/Template.h"

#include "platform/assets/AssetDatabase.h"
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
  rootName = json.is_object() ? json.value("name", asset) : asset;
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
      std::string type = c.is_object() ? c.value("type", "") : "";
      if (!ComponentRegistry::Has(type))
        Console::LogError("Template \"" + asset + "\": unknown component type \"" + type + "\" on " + path);
    }
  }
  if (auto it = node.find("children"); it != node.end() && it->is_array())
    for (auto& ch : *it)
      Validate(ch, path + "/" + (ch.is_object() ? ch.value("name", std::string("?")) : std::string("?")), depth + 1);
}

SceneObject* BuildNode(const nlohmann::json& node, SceneObject* parent, int depth) {
  if (!node.is_object() || depth > kMaxDepth) return nullptr;
  SceneObject* obj = nullptr;
  if (auto nested = node.find("template"); nested != node.end() && nested->is_string()) {
    auto t = Template::Load(nested->get<std::string>());
    if (!t) return nullptr;
    obj = BuildNode(t->root(), parent, depth + 1);
    if (!obj) return nullptr;
    if (node.contains("name")) obj->SetName(node.value("name", obj->name()));
  } else {
    obj = SceneObject::Create(node.value("name", std::string("GameObject")), parent);
    obj->SetTag(node.value("tag", std::string()));
    obj->SetLayer(ReadLayer(node));
    if (auto it = node.find("components"); it != node.end() && it->is_array()) {
      for (auto& c : *it) {
        if (!c.is_object()) continue;
        auto comp = ComponentRegistry::Create(c.value("type", ""));
        if (!comp) continue;  // reported when the template was loaded
        if (c.contains("enabled") && c["enabled"].is_boolean()) comp->SetEnabled(c["enabled"].get<bool>());
        Component* raw = obj->AddComponentRaw(std::move(comp));
        try {
          raw->ReadFields(c);
        } catch (const std::exception& ex) {
          Console::LogError("Template field error on \"" + obj->name() + "\": " + ex.what());
        }
      }
    }
    if (auto it = node.find("children"); it != node.end() && it->is_array())
      for (auto& ch : *it) BuildNode(ch, obj, depth + 1);
  }
  Transform& t = obj->transform();
  t.SetLocalPosition(ReadVec3(node, "position", t.localPosition()));
  t.SetLocalEulerAngles(ReadVec3(node, "rotation", t.localEulerAngles()));
  t.SetLocalScale(ReadVec3(node, "scale", t.localScale()));
  if (node.contains("active") && node["active"].is_boolean()) obj->SetActive(node["active"].get<bool>());
  return obj;
}

SceneObject* Template::Instantiate(SceneObject* parent) const {
  Engine* e = parent ? parent->engine() : Engine::Current();
  if (!e) return nullptr;
  e->SuspendAwake();
  SceneObject* obj = BuildNode(json, parent, 0);
  e->ResumeAwake();
  if (obj && !e->AwakeSuspended()) e->WakeTree(obj);
  return obj;
}
