// The preference keys of the player's progress and the game's reward constants. Each key constant's value
// is its own name: the keys are the saved form of every player's progress and must never change.
#pragma once

#include <cstdint>

struct PrefKeysVorn {
  static constexpr const char* FREE_SPIN_TIME = "FREE_SPIN_TIME";
  static constexpr const char* NUM_COIN = "NUM_COIN";
  static constexpr const char* SPECIAL_NUM = "SPECIAL_NUM";
  static constexpr const char* SELECTED_ARMOR = "SELECTED_ARMOR";
  static constexpr const char* IS_LOCKED = "IS_LOCKED";  // + "Skin" / "Weapon" / "Armor" + item ID
  static constexpr const char* SELECTED_SKIN = "SELECTED_SKIN";
  static constexpr const char* CUR_LEVEL = "CUR_LEVEL";
  static constexpr const char* CAN_VIBRATE = "CAN_VIBRATE";
  static constexpr const char* CURRENT_DAILY_ITEM = "CURRENT_DAILY_ITEM";
  static constexpr const char* DAILY_ITEM_GET_TIME = "DAILY_ITEM_GET_TIME";
  static constexpr const char* CUR_ACHIEVEMENT_STEP = "CUR_ACHIEVEMENT_STEP";
  static constexpr const char* CUR_NUM_ACHIEVEMENT_GET = "CUR_NUM_ACHIEVEMENT_GET";
  static constexpr const char* ACHIEVEMENT_PROGRESS = "ACHIEVEMENT_PROGRESS";  // + achievement ID
  static constexpr const char* ACHIEVEMENT_STEP = "ACHIEVEMENT_STEP";          // + achievement ID
  static constexpr const char* NUM_SPIN_NOSKIN = "NUM_SPIN_NOSKIN";
  static constexpr const char* NUM_SKIN_WATCH = "NUM_SKIN_WATCH";  // + item ID
  static constexpr const char* GIRL_STEP = "GIRL_STEP";
  static constexpr const char* STEP_DOWN = "STEP_DOWN";
  // Declared for saves of earlier versions; nothing reads or writes them.
  static constexpr const char* BEST_PRIZE_COIN = "BEST_PRIZE_COIN";
  static constexpr const char* BEST_PRIZE_VHS = "BEST_PRIZE_VHS";
  static constexpr const char* LEVEL_WEAPON = "LEVEL_WEAPON";
  static constexpr const char* COIN_UPDATE_WEAPON = "COIN_UPDATE_WEAPON";
  static constexpr const char* IS_LOCKED_SKIN = "IS_LOCKED_SKIN";
  static constexpr const char* NUM_VHS = "NUM_VHS";
  static constexpr const char* DAY_ONLINE = "DAY_ONLINE";
  static constexpr const char* VHS = "VHS";
  static constexpr const char* CURRENT_WEAPON = "CURRENT_WEAPON";
  static constexpr const char* UPGRADE_COIN = "UPGRADE_COIN";
  static constexpr const char* UPGRADE_COUNT = "UPGRADE_COUNT";
};

struct ConstantsVorn {
  static constexpr int32_t FREE_REWARD_COUNT_DOWN_TIME = 600;  // seconds between free lucky spins
  static constexpr int32_t COIN_RECEIVE_WIN = 100;             // coins for winning a Normal level
};

// Castle-mode keys.
struct DataKeys {
  static constexpr const char* BUY_CASTLE_REMAINNING_PRICE_COUNT = "BUY_ZONE_REMAINNING_PRICE_COUNT";  // + floor id
  // Declared; nothing uses them.
  static constexpr const char* PLAYER_POSITION = "PLAYER_POSITION";
  static constexpr const char* STACK_COUNT = "STACK_COUNT_";
  static constexpr const char* IS_LOCK_CASTLE = "IS_LOCK_CASTLE";
  static constexpr const char* UNLOCK_TOWER_STEP_COUNT = "UNLOCK_TOWER_STEP_COUNT_";
};
