// Reading the game-services settings asset; members missing or of the wrong type keep their defaults.
#include "services/GameServicesSettings.h"

#include <nlohmann/json.hpp>

#include "platform/base/Console.h"

namespace {
void ReadText(const nlohmann::json& j, const char* key, std::string& field) {
  auto it = j.find(key);
  if (it == j.end()) return;
  if (it->is_string()) {
    field = it->get<std::string>();
  } else {
    Console::LogError(std::string("GameServicesSettings: \"") + key + "\" is not a text");
  }
}
void ReadSeconds(const nlohmann::json& j, const char* key, double& field) {
  auto it = j.find(key);
  if (it == j.end()) return;
  if (it->is_number() && it->get<double>() > 0) {
    field = it->get<double>();
  } else {
    Console::LogError(std::string("GameServicesSettings: \"") + key + "\" is not a positive number of seconds");
  }
}
}  // namespace

void GameServicesSettings::Read(const nlohmann::json& j) {
  ReadText(j, "baseUrl", baseUrl);
  ReadText(j, "packageName", packageName);
  ReadSeconds(j, "connectTimeoutSeconds", connectTimeoutSeconds);
  ReadSeconds(j, "timeoutSeconds", timeoutSeconds);
  ReadText(j, "pluginPackage", pluginPackage);
  ReadText(j, "salt", salt);
  auto limit = j.find("maxResponseBytes");
  if (limit != j.end()) {
    if (limit->is_number_integer() && limit->get<int64_t>() > 0)
      maxResponseBytes = limit->get<int64_t>();
    else
      Console::LogError("GameServicesSettings: \"maxResponseBytes\" is not a positive whole number");
  }
}
