// The registration answer: accepted only with a player number from 0 to INT32_MAX.
#include <climits>

#include "FuzzSupport.h"
#include "services/ReportPlayerTask.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return FuzzQuietConsole(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int32_t playerId = -1;
  std::string deviceId, name;
  if (ReportPlayerTask::ReadAnswer(FuzzText(data, size), playerId, deviceId, name) && playerId < 0) __builtin_trap();
  return 0;
}
