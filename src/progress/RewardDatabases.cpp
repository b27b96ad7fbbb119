// Reading the daily-gift and achievement tables.
#include "progress/RewardDatabases.h"

#include <nlohmann/json.hpp>

#include "progress/LevelData.h"

DailyGiftDatabaseVorn DailyGiftDatabaseFromJson(const nlohmann::json& j, const std::string& path) {
  DailyGiftDatabaseVorn db;
  RecordReader r(j, path);
  const nlohmann::json* list = r.Array("Data");
  if (!list) return db;
  for (size_t i = 0; i < list->size(); ++i) {
    DailyGiftDataVorn gift;
    RecordReader g((*list)[i], r.ElementPath("Data", i));
    g.Int("Day", gift.Day);
    g.Enum("Type", gift.Type);
    g.String("GiftSprite", gift.GiftSprite);
    g.Int("Num", gift.Num);
    db.Data.push_back(std::move(gift));
  }
  return db;
}

AchievementDatabaseVorn AchievementDatabaseFromJson(const nlohmann::json& j, const std::string& path) {
  AchievementDatabaseVorn db;
  RecordReader r(j, path);
  const nlohmann::json* list = r.Array("Data");
  if (!list) return db;
  for (size_t i = 0; i < list->size(); ++i) {
    AchievementDataVorn a;
    RecordReader ar((*list)[i], r.ElementPath("Data", i));
    ar.String("ID", a.ID);
    ar.String("Name", a.Name);
    ar.Int("BaseNumNeed", a.BaseNumNeed);
    ar.String("Icon", a.Icon);
    ar.Int("BaseNumReward", a.BaseNumReward);
    db.Data.push_back(std::move(a));
  }
  return db;
}
