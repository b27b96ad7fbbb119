// The single loader of the read-only databases (levels, daily gifts, achievements). When its object starts
// it loads them one after another, each polled once per frame, and then raises IsDataLoaded; other
// systems wait for that flag before reading the tables, which then stay in memory for the whole run.
#pragma once

#include <string>

#include "core/Singleton.h"
#include "progress/LevelData.h"
#include "progress/RewardDatabases.h"

class StaticDataManagerVorn : public UCExtension::Singleton<StaticDataManagerVorn> {
 public:
  MapTowersVorn MapData;
  DailyGiftDatabaseVorn DailyGiftData;
  AchievementDatabaseVorn AchievementData;
  // False until all three loads have finished, found or not.
  bool IsDataLoaded = false;

  // Asset names of the three tables; a scene may author others ("mapAsset", "dailyGiftAsset",
  // "achievementAsset"), which tests and tools use to point the loader at fixtures.
  std::string mapAsset = "data/MapTowers_Old";
  std::string dailyGiftAsset = "data/DailyGiftDatabase";
  std::string achievementAsset = "data/AchievementDatabase";

  void ReadFields(const Fields& fields) override;

  int LevelCount() const { return static_cast<int>(MapData.listInforMap.size()); }
  // The record of level number `level` (counted from 1). Numbers outside 1..LevelCount wrap around into
  // the list, so a stale stored level still plays something; null only when there are no levels.
  const InforMapVorn* GetLevel(int level) const;

 protected:
  void Start() override;

 private:
  Routine LoadAll();
};
