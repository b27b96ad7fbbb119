// Attribution data: the callback text read as a dictionary, and the same bytes delivered as an
// --attribution file.
#include "FuzzSupport.h"
#include "platform/base/GameContext.h"
#include "platform/outside/AttributionService.h"
#include "platform/outside/LocalAttributionService.h"
#include "platform/outside/OutsideServices.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return FuzzQuietConsole(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GameContext context;
  OutsideServices::SetDataFolder(FuzzDataFolder());
  (void)AttributionService::CallbackStringToDictionary(FuzzText(data, size));
  FuzzFile file(data, size);
  if (file.Ok()) {
    LocalAttributionService service;
    service.DeliverFile(file.Path());
  }
  return 0;
}
