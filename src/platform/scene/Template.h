// Templates: named descriptions of object trees, authored as JSON under assets/ (prefabs/, ui/). A node
// has a name, tag, layer, active flag, position/rotation/scale, components by type name with their
// authored fields, and children; a node may instead name another template to nest ("template").
// Component types are looked up in the ComponentRegistry, which each layer fills at start-up.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

class SceneObject;
class Component;

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;
  static void Register(const std::string& typeName, Factory factory);
  template <typename T>
  static void Register(const std::string& typeName) {
    Register(typeName, [] { return std::unique_ptr<Component>(new T()); });
  }
  static bool Has(const std::string& typeName);
  static std::unique_ptr<Component> Create(const std::string& typeName);
};

class Template {
 public:
  // Loads (once, then cached) the template stored under the asset name, e.g. "prefabs/Floor". Problems are
  // logged here, at load: a missing file, unknown component types, a nested template that does not exist.
  static std::shared_ptr<const Template> Load(const std::string& assetName);
  // A template from a JSON tree held in memory (tests, generated content).
  static std::shared_ptr<const Template> FromJson(std::string assetName, nlohmann::json root);
  // Forgets cached templates (tests that author templates on the fly).
  static void ClearCache();

  // The name of the root node: the key the object pool files clones under.
  const std::string& name() const { return rootName; }
  const std::string& assetName() const { return asset; }
  const nlohmann::json& root() const { return json; }

  // Builds a fresh object tree under `parent` (or as a root of the active scene). Fields are read before any
  // component wakes; the tree wakes as a whole when it is active.
  SceneObject* Instantiate(SceneObject* parent = nullptr) const;

  // Bad fields of this template already reported: each is logged on the first instantiation only.
  std::set<std::string>* reportedFields() const { return &reported; }

 private:
  Template(std::string assetName, nlohmann::json root);
  void Validate(const nlohmann::json& node, const std::string& path, int depth) const;
  std::string asset;
  std::string rootName;
  nlohmann::json json;
  mutable std::set<std::string> reported;
};

// Builds one node (and its subtree) from JSON; used by Template and by scene builders that author inline.
// `asset` names the source in the error lines of bad fields.
SceneObject* BuildNode(const nlohmann::json& node, SceneObject* parent, int depth = 0,
                       const std::string& asset = "(inline)", std::set<std::string>* reported = nullptr);
