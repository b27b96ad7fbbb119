// Readers of authored component fields (template JSON), shared by the render components: a missing or
// mistyped field keeps the default. Colours are "#RRGGBB", "#RRGGBBAA", [r, g, b(, a)] or {"r", "g", "b",
// "a"} with channels in [0, 1]; vectors are [x, y(, z)] or {"x", "y"(, "z")}, a missing part keeping its
// default.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/base/Math.h"

namespace JsonFields {
float Float(const nlohmann::json& fields, const char* key, float def);
int Int(const nlohmann::json& fields, const char* key, int def);
bool Bool(const nlohmann::json& fields, const char* key, bool def);
std::string String(const nlohmann::json& fields, const char* key, const std::string& def);
Vec2 Vector2(const nlohmann::json& fields, const char* key, Vec2 def);
Vec3 Vector3(const nlohmann::json& fields, const char* key, Vec3 def);
// A list of names: `def` when `key` is absent, else the strings of the list (none when it is not a list).
// `wellFormed`, when given, tells whether the value was a list of strings only (the caller may report it).
std::vector<std::string> StringList(const nlohmann::json& fields, const char* key, std::vector<std::string> def = {},
                                    bool* wellFormed = nullptr);
Color ColorValue(const nlohmann::json& fields, const char* key, Color def);
// A colour from one JSON value in any of the forms above; false when it is none of them.
bool ParseColor(const nlohmann::json& value, Color& out);
}  // namespace JsonFields
