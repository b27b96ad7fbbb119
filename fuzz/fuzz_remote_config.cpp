// A remote configuration document: its values, and every conversion the game asks of them (a value may be
// a number, a flag or any text, and is read as each of them).
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "platform/base/OutsideInput.h"
#include "platform/outside/LocalRemoteConfigService.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return FuzzQuietConsole(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nlohmann::json j;
  std::string error;
  if (!ParseOutsideJson(FuzzText(data, size), j, error) || !j.is_object()) return 0;
  for (const auto& [key, holder] : LocalRemoteConfigService::ParseValues(j)) {
    const RemoteConfigValue value(holder, RemoteConfigValue::Source::Remote);
    (void)value.LongValue();
    (void)value.DoubleValue();
    (void)value.BooleanValue();
    (void)value.StringValue();
  }
  return 0;
}
