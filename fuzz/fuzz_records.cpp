// The record databases (daily gifts, achievements, skins, armours, weapons), read from any text.
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "platform/base/OutsideInput.h"
#include "progress/EquipmentData.h"
#include "progress/RewardDatabases.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return FuzzQuietConsole(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nlohmann::json j;
  std::string error;
  if (!ParseOutsideJson(FuzzText(data, size), j, error)) return 0;
  (void)DailyGiftDatabaseFromJson(j);
  (void)AchievementDatabaseFromJson(j);
  (void)SkinListFromJson(j);
  (void)ArmorListFromJson(j);
  (void)WeaponListFromJson(j);
  return 0;
}
