// The attribution service in use, and the reading of its callback texts.
#include "platform/outside/AttributionService.h"

#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/base/Console.h"
#include "platform/base/GameContext.h"
#include "platform/base/OutsideInput.h"
#include "platform/outside/LocalAttributionService.h"

namespace {
// The service of a game context: the one installed, else the local one made on first use.
struct AttributionContext {
  std::mutex mutex;
  std::shared_ptr<AttributionService> installed;
  std::unique_ptr<LocalAttributionService> local;
};
}  // namespace

AttributionData AttributionService::CallbackStringToDictionary(const std::string& text) {
  AttributionData data;
  // The ordered variant keeps the entries in the order of the text; plain nlohmann::json would
  // sort them by key.
  nlohmann::ordered_json root;
  std::string error;
  if (!ParseOutsideJson(text, root, error)) {
    Console::LogError("Attribution: callback data is " + error + ": " + LogPrefix(text));
    return data;
  }
  if (!root.is_object()) {
    Console::LogError("Attribution: callback data is not a JSON object: " + LogPrefix(text));
    return data;
  }
  for (auto it = root.begin(); it != root.end(); ++it) {
    const auto& v = it.value();
    // Stays absent for null, which keeps null distinct from an empty text.
    std::optional<std::string> value;
    // Strings are taken out directly, since dumping them would add quotes and escapes. For example
    // {"a":"x","b":true,"c":null,"d":12} gives a = x, b = True, c without a value and d = 12.
    if (v.is_string())
      value = v.get<std::string>();
    else if (v.is_boolean())
      value = v.get<bool>() ? "True" : "False";
    else if (!v.is_null())
      value = DumpOutside(v);
    data.emplace_back(it.key(), std::move(value));
  }
  return data;
}

// The lock covers the lookup and the first creation, so two threads cannot both make the local
// service. It does not cover use of the returned reference.
AttributionService& AttributionService::Global() {
  AttributionContext& c = GameContext::Current().Get<AttributionContext>();
  std::lock_guard<std::mutex> guard(c.mutex);
  if (c.installed) return *c.installed;
  if (!c.local) c.local = std::make_unique<LocalAttributionService>();
  return *c.local;
}

void AttributionService::Install(std::shared_ptr<AttributionService> service) {
  AttributionContext& c = GameContext::Current().Get<AttributionContext>();
  std::lock_guard<std::mutex> guard(c.mutex);
  // A null pointer removes the installed service, and Global then falls back to the local one.
  c.installed = std::move(service);
}
