// The read-only reward tables the static-data loader holds for the whole run: the seven-day daily-gift row
// and the achievements, with the achievement ids the game's code names. Pictures are asset names.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

// Values are stored in the assets: never renumber.
enum class GiftType : int32_t { Coin = 0, VHS = 1, Special = 2 };

struct DailyGiftDataVorn {
  int32_t Day = 0;  // day number shown
  GiftType Type = GiftType::Coin;
  std::string GiftSprite;  // picture name
  int32_t Num = 0;         // amount
};

struct DailyGiftDatabaseVorn {
  std::vector<DailyGiftDataVorn> Data;  // in day order
};

struct AchievementDataVorn {
  std::string ID;  // key of the achievement's counters in the progress store
  std::string Name;
  int32_t BaseNumNeed = 0;    // goal of step 0; each claimed step doubles it
  std::string Icon;           // picture name
  int32_t BaseNumReward = 0;  // coins of step 0; doubles with the goal
};

struct AchievementDatabaseVorn {
  std::vector<AchievementDataVorn> Data;
};

// Achievement ids named in code (enemy templates name others through their achievementID).
struct AchievementKeysVorn {
  static constexpr const char* DefeatVozorBoss = "Defeat Warlock Vozor";
  static constexpr const char* DefeatZuvedBoss = "Defeat Zazer Azizi";
  static constexpr const char* RescueRovev = "RescueRovev";
  static constexpr const char* SpendCoin = "SpendCoin";
};

// Readers from the asset form; unreadable fields are logged and keep their defaults.
DailyGiftDatabaseVorn DailyGiftDatabaseFromJson(const nlohmann::json& j, const std::string& path = "DailyGiftDatabase");
AchievementDatabaseVorn AchievementDatabaseFromJson(const nlohmann::json& j,
                                                    const std::string& path = "AchievementDatabase");
