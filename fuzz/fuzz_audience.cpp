// An audience answer of the game-services server, applied to the interstitial rules.
#include "FuzzSupport.h"
#include "ads/AudienceManager.h"
#include "platform/base/GameContext.h"
#include "platform/outside/OutsideServices.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return FuzzQuietConsole(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GameContext context;
  OutsideServices::SetDataFolder(FuzzDataFolder());
  AudienceManager::Instance().OnRequestAudienceDataFromServerFinish(200, "OK", FuzzText(data, size));
  return 0;
}
