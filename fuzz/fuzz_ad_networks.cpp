// An advert network override file merged over the shipped settings, then applied to the simulated networks.
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "platform/base/GameContext.h"
#include "platform/outside/OutsideServices.h"
#include "platform/outside/ads/AdNetworks.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return FuzzQuietConsole(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GameContext context;
  OutsideServices::SetDataFolder(FuzzDataFolder());
  nlohmann::json settings = nlohmann::json::parse(R"({"networks":{"Max":{"fillRate":1},"Google":{"fillRate":1}}})");
  if (AdNetworks::MergeOverride(settings, FuzzText(data, size))) AdNetworks::LoadSettings(settings);
  return 0;
}
