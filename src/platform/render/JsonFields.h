// Readers of authored component fields (template JSON), shared by the render components: a missing or
// mistyped field keeps the default. Colours are "#RRGGBB", "#RRGGBBAA", [r, g, b(, a)] or {"r", "g", "b",
// "a"} with channels in [0, 1]; vectors are [x, y] or {"x", "y"}.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/base/Math.h"

namespace JsonFields {
float Float(const nlohmann::json& fields, const char* key, float def);
int Int(const nlohmann::json& fields, const char* key, int def);
bool Bool(const nlohmann::json& fields, const char* key, bool def);
std::string String(const nlohmann::json& fields, const char* key, const std::string& def);
Vec2 Vector2(const nlohmann::json& fields, const char* key, Vec2 def);
Color ColorValue(const nlohmann::json& fields, const char* key, Color def);
// A colour from one JSON value in any of the forms above; false when it is none of them.
bool ParseColor(const nlohmann::json& value, Color& out);
}  // namespace JsonFields
