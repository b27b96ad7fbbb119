// Tolerant readers of authored fields: templates are data, so a bad value falls back to the default.
#include "platform/render/JsonFields.h"

#include <nlohmann/json.hpp>

namespace JsonFields {
namespace {
// The pointer leads into `f` itself, so it lasts only while `f` lives unchanged. A key holding
// JSON null is still found, and the callers' type checks then turn it down.
const nlohmann::json* Find(const nlohmann::json& f, const char* key) {
  if (!f.is_object()) return nullptr;
  auto it = f.find(key);
  return it == f.end() ? nullptr : &*it;
}

// Answers -1 for a character that is no hex digit, which ParseColor tests for.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

float Float(const nlohmann::json& f, const char* key, float def) {
  const nlohmann::json* v = Find(f, key);
  // Whole numbers pass too, so an authored 5 reads as 5.0.
  return v && v->is_number() ? v->get<float>() : def;
}

int Int(const nlohmann::json& f, const char* key, int def) {
  const nlohmann::json* v = Find(f, key);
  if (v && v->is_number_integer()) return v->get<int>();
  // A number with a fraction is cut toward zero: 2.9 gives 2 and -2.9 gives -2.
  if (v && v->is_number()) return static_cast<int>(v->get<double>());
  return def;
}

bool Bool(const nlohmann::json& f, const char* key, bool def) {
  const nlohmann::json* v = Find(f, key);
  return v && v->is_boolean() ? v->get<bool>() : def;
}

std::string String(const nlohmann::json& f, const char* key, const std::string& def) {
  const nlohmann::json* v = Find(f, key);
  return v && v->is_string() ? v->get<std::string>() : def;
}

// Each part falls back on its own: [4, "a"] with a default of (1, 2, 3) gives (4, 2, 3). Elements
// after the third are ignored, and a value that is neither array nor object gives the whole
// default.
Vec3 Vector3(const nlohmann::json& f, const char* key, Vec3 def) {
  const nlohmann::json* v = Find(f, key);
  if (!v) return def;
  Vec3 out = def;
  if (v->is_array()) {
    if (v->size() > 0 && (*v)[0].is_number()) out.x = (*v)[0].get<float>();
    if (v->size() > 1 && (*v)[1].is_number()) out.y = (*v)[1].get<float>();
    if (v->size() > 2 && (*v)[2].is_number()) out.z = (*v)[2].get<float>();
  } else if (v->is_object()) {
    out.x = Float(*v, "x", def.x);
    out.y = Float(*v, "y", def.y);
    out.z = Float(*v, "z", def.z);
  }
  return out;
}

Vec2 Vector2(const nlohmann::json& f, const char* key, Vec2 def) {
  Vec3 v = Vector3(f, key, {def.x, def.y, 0});
  return {v.x, v.y};
}

std::vector<std::string> StringList(const nlohmann::json& f, const char* key, std::vector<std::string> def,
                                    bool* wellFormed) {
  // Set before the lookup, because an absent key counts as well formed.
  if (wellFormed) *wellFormed = true;
  const nlohmann::json* v = Find(f, key);
  if (!v) return def;
  std::vector<std::string> out;
  if (v->is_array())
    for (const auto& e : *v)
      if (e.is_string()) out.push_back(e.get<std::string>());
  // Elements that are not strings were skipped above, so a shorter result betrays them: ["a", 3]
  // yields one string from two elements and reports false. An empty list is well formed.
  if (wellFormed) *wellFormed = v->is_array() && out.size() == v->size();
  return out;
}

// `out` is written only once the whole value has been accepted, so a failure leaves the caller's
// colour as it was.
bool ParseColor(const nlohmann::json& v, Color& out) {
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    // Only these two lengths leave whole pairs of digits after the '#', which keeps s[i + 1] below
    // inside the string.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    // Alpha starts at 1, so a colour given without it is opaque.
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 1, c = 0; i < s.size(); i += 2, ++c) {
      int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
      if (hi < 0 || lo < 0) return false;
      // "#FF8000" gives 255 / 255 = 1, then 128 / 255, about 0.5, then 0.
      channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
  }
  if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < v.size(); ++i) {
      if (!v[i].is_number()) return false;
      // Numbers are taken as they stand, with no clamping to [0, 1].
      channels[i] = v[i].get<float>();
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
  }
  if (v.is_object()) {
    // An object is accepted whatever it holds: a missing or mistyped channel becomes 1, so {}
    // reads as opaque white.
    out = {Float(v, "r", 1), Float(v, "g", 1), Float(v, "b", 1), Float(v, "a", 1)};
    return true;
  }
  return false;
}

Color ColorValue(const nlohmann::json& f, const char* key, Color def) {
  const nlohmann::json* v = Find(f, key);
  Color out = def;
  if (v && !ParseColor(*v, out)) return def;
  return out;
}
}  // namespace JsonFields
