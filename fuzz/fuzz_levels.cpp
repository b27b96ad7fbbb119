// The level database and a level record, read from any text: the loaders keep defaults for what is wrong and
// never crash, whatever the shape of the document.
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "platform/base/OutsideInput.h"
#include "progress/LevelData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return FuzzQuietConsole(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nlohmann::json j;
  std::string error;
  if (!ParseOutsideJson(FuzzText(data, size), j, error)) return 0;
  const MapTowersVorn towers = MapTowersFromJson(j);
  const InforMapVorn level = InforMapFromJson(j);
  const MapBossVorn boss = MapBossFromJson(j);
  (void)towers;
  (void)level;
  (void)boss;
  return 0;
}
