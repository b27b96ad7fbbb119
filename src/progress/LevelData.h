// The level database: the authored records of every tower-battle level (towers, floors, what stands on
// them) and their enumerations, read from JSON assets whose field names are the record field names and
// whose enumerations are stored as their numbers. Records are plain data, read-only after loading and
// shared by reference by the scene objects built from them.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

// The kinds of level. Values are stored in the assets: never renumber. What each kind does is its row in the
// kind table (battle/LevelKinds.cpp); its name is below.
enum class MapType : int32_t { Normal = 0, Bonus = 1, Boss = 2, Hard = 3, Vertical = 4 };
enum class EntityType : int32_t { Enemy = 0, Item = 1, Boss = 2 };
// `Divive` is the authored spelling of division and stays so: it names the operation in saved content.
enum class InfluenceType : int32_t { Add = 0, Subtract = 1, Multiple = 2, Divive = 3, None = 4 };
// Declared beside the others for authored content; no rule reads it.
enum class ItemType : int32_t { Plus = 0, Multi = 1, Subtract = 2 };

// "Normal", "Bonus", ...; "Unknown" for numbers outside the enumeration.
inline const char* MapTypeName(MapType type) {
  switch (type) {
    case MapType::Normal:
      return "Normal";
    case MapType::Bonus:
      return "Bonus";
    case MapType::Boss:
      return "Boss";
    case MapType::Hard:
      return "Hard";
    case MapType::Vertical:
      return "Vertical";
  }
  return "Unknown";
}

struct EntityDataVorn {
  int32_t Index = 0;  // template slot, taken modulo the template list's length
  std::string Name;   // authoring label only
  EntityType Type = EntityType::Enemy;
  ::InfluenceType InfluenceType = ::InfluenceType::Add;
  int32_t Value = 0;  // an enemy's power, an item's operand, a chest's coins
  bool IsWeapon = false;
  bool IsTarget = true;      // counts toward its tower's goal
  bool IsAutoAttack = true;  // the hero walks on to it by himself after the previous entity
  std::string Special;       // a key's target LockId
};

struct TowerBodyDataVorn {
  std::string LockId;
  bool IsLocked = false;
  bool AttackAll = false;  // sweep floor: every entity is passed, none is hit
  bool IsBoss = false;     // only the first entity is used and becomes the level's boss
  std::vector<EntityDataVorn> ListInforEntities;
};

struct TowerFloorDataVorn {
  std::vector<TowerBodyDataVorn> listTowerBody;  // floor 0 is the bottom (leftmost in the Vertical layout)
};

struct InforMapVorn {
  int32_t playerStartHp = 0;
  ::MapType MapType = ::MapType::Normal;
  std::vector<TowerFloorDataVorn> listTowerFloor;  // in the order the hero meets them
};

struct MapTowersVorn {
  std::vector<InforMapVorn> listInforMap;  // element i is level number i + 1
};

// Boss configuration assets: kept so such assets load, read by no rule.
struct InforBossMapVorn {
  float bossDamage = 0;
  float playerBaseDamage = 0;
};
struct BossLevelConfigVorn {
  int32_t amountLevel = 0;
  std::vector<InforBossMapVorn> listInforBossMap;
};
struct MapBossVorn {
  BossLevelConfigVorn config;
};

// Readers from the asset form. Anything unreadable is logged and left at its default.
EntityDataVorn EntityFromJson(const nlohmann::json& j, const std::string& path = "entity");
TowerBodyDataVorn TowerBodyFromJson(const nlohmann::json& j, const std::string& path = "floor");
TowerFloorDataVorn TowerFloorFromJson(const nlohmann::json& j, const std::string& path = "tower");
InforMapVorn InforMapFromJson(const nlohmann::json& j, const std::string& path = "level");
MapTowersVorn MapTowersFromJson(const nlohmann::json& j, const std::string& path = "MapTowers");
MapBossVorn MapBossFromJson(const nlohmann::json& j, const std::string& path = "MapBoss");

// Writers to the asset form; fields left at their record default are omitted, so writing then reading
// gives the same records.
nlohmann::json ToJson(const EntityDataVorn& e);
nlohmann::json ToJson(const TowerBodyDataVorn& floor);
nlohmann::json ToJson(const TowerFloorDataVorn& tower);
nlohmann::json ToJson(const InforMapVorn& level);
nlohmann::json ToJson(const MapTowersVorn& database);
