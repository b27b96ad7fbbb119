// Reading the game-services settings asset; members missing or of the wrong type keep their defaults.
#include "services/GameServicesSettings.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "platform/assets/Fields.h"

namespace {
// A timeout of zero or less would never let a request through.
void ReadSeconds(const Fields& f, const char* key, double& field) {
  double v = field;
  if (!f.Read(key, v)) return;
  if (v > 0)
    field = v;
  else
    f.Mistyped(key, "a positive number of seconds");
}
}  // namespace

void GameServicesSettings::Read(const Fields& f) {
  f.Read("baseUrl", baseUrl);
  f.Read("packageName", packageName);
  ReadSeconds(f, "connectTimeoutSeconds", connectTimeoutSeconds);
  ReadSeconds(f, "timeoutSeconds", timeoutSeconds);
  f.Read("pluginPackage", pluginPackage);
  f.Read("salt", salt);
  f.ReadWithin("maxResponseBytes", maxResponseBytes, int64_t{1}, std::numeric_limits<int64_t>::max());
}
