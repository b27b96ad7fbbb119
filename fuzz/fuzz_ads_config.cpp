// The "ads_config" text of the remote configuration.
#include "FuzzSupport.h"
#include "services/AdsTypes.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return FuzzQuietConsole(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  AdsNetworksConfig config;
  std::string error;
  // A rejected text must come with a reason: a false return that leaves `error` empty traps, which
  // ends the run as a crash.
  if (!AdsNetworksConfig::FromJson(FuzzText(data, size), config, error) && error.empty()) __builtin_trap();
  return 0;
}
