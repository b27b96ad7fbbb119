// Reading the daily-gift and achievement tables.
#include "progress/RewardDatabases.h"

#include <nlohmann/json.hpp>

#include "platform/assets/Fields.h"

DailyGiftDatabaseVorn DailyGiftDatabaseFromJson(const nlohmann::json& j, const std::string& path) {
  DailyGiftDatabaseVorn db;
  Fields r(j, path);
  r.RequireObject();
  for (const Fields& g : r.List("Data")) {
    // A fresh record for each row, so a field missing from one gift takes its default and not the
    // previous gift's value.
    DailyGiftDataVorn gift;
    g.RequireObject();
    g.Read("Day", gift.Day);
    g.Read("Type", gift.Type);
    g.Read("GiftSprite", gift.GiftSprite);
    g.Read("Num", gift.Num);
    db.Data.push_back(std::move(gift));
  }
  return db;
}

// Same scheme as the daily gifts: rows come from the "Data" list and keep their order.
AchievementDatabaseVorn AchievementDatabaseFromJson(const nlohmann::json& j, const std::string& path) {
  AchievementDatabaseVorn db;
  Fields r(j, path);
  r.RequireObject();
  for (const Fields& ar : r.List("Data")) {
    AchievementDataVorn a;
    ar.RequireObject();
    // The ID must match the saved one, since the achievement's counters are stored under it.
    ar.Read("ID", a.ID);
    ar.Read("Name", a.Name);
    ar.Read("BaseNumNeed", a.BaseNumNeed);
    ar.Read("Icon", a.Icon);
    ar.Read("BaseNumReward", a.BaseNumReward);
    db.Data.push_back(std::move(a));
  }
  return db;
}
