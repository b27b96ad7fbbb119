// Readers of authored fields the presentation components share beyond the engine's JsonFields.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/base/Math.h"

namespace FieldReaders {
// [x, y, z] or {"x", "y", "z"}; a missing or malformed field keeps `def`.
inline Vec3 Vector3(const nlohmann::json& f, const char* key, Vec3 def) {
  if (!f.is_object() || !f.contains(key)) return def;
  const auto& v = f[key];
  if (v.is_array() && v.size() >= 3 && v[0].is_number() && v[1].is_number() && v[2].is_number())
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
  if (v.is_object()) return {v.value("x", def.x), v.value("y", def.y), v.value("z", def.z)};
  return def;
}
// A list of strings; other entries are skipped. Answers whether the key was present.
inline bool Strings(const nlohmann::json& f, const char* key, std::vector<std::string>& out) {
  if (!f.is_object() || !f.contains(key) || !f[key].is_array()) return false;
  out.clear();
  for (const auto& s : f[key])
    if (s.is_string()) out.push_back(s.get<std::string>());
  return true;
}
}  // namespace FieldReaders
