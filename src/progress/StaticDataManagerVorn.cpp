// Loading the read-only databases, strictly one after another so that their order is fixed.
#include "progress/StaticDataManagerVorn.h"

#include <nlohmann/json.hpp>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Fields.h"

void StaticDataManagerVorn::ReadFields(const Fields& f) {
  UCExtension::Singleton<StaticDataManagerVorn>::ReadFields(f);
  f.Read("mapAsset", mapAsset);
  f.Read("dailyGiftAsset", dailyGiftAsset);
  f.Read("achievementAsset", achievementAsset);
}

void StaticDataManagerVorn::Start() { StartCoroutine(LoadAll()); }

Routine StaticDataManagerVorn::LoadAll() {
  AssetDatabase& assets = engine().assets();

  auto map = assets.LoadJsonAsync(mapAsset);
  while (!map->isDone) co_await NextFrame{};
  if (map->asset) MapData = MapTowersFromJson(*map->asset, mapAsset);
  // The level database is by far the largest document; once in records its parsed form is not used again.
  assets.Forget(mapAsset);

  auto gifts = assets.LoadJsonAsync(dailyGiftAsset);
  while (!gifts->isDone) co_await NextFrame{};
  if (gifts->asset) DailyGiftData = DailyGiftDatabaseFromJson(*gifts->asset, dailyGiftAsset);

  auto achievements = assets.LoadJsonAsync(achievementAsset);
  while (!achievements->isDone) co_await NextFrame{};
  if (achievements->asset) AchievementData = AchievementDatabaseFromJson(*achievements->asset, achievementAsset);

  IsDataLoaded = true;
}

const InforMapVorn* StaticDataManagerVorn::GetLevel(int level) const {
  const int n = LevelCount();
  if (n == 0) return nullptr;
  // Computed in 64 bits: level − 1 must not overflow for the lowest int.
  int64_t index = (static_cast<int64_t>(level) - 1) % n;
  if (index < 0) index += n;
  return &MapData.listInforMap[static_cast<size_t>(index)];
}
