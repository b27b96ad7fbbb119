// Reading and writing the level records. Authored data is never trusted to be well formed: each reader
// takes what it can and reports the rest through the console with the path of the bad field.
#include "progress/LevelData.h"

#include <nlohmann/json.hpp>

#include "platform/assets/Fields.h"

namespace {
// Reads every element of the list under `key` with `read`, each named by its element path.
template <typename T, typename Read>
void ReadList(const Fields& r, const char* key, std::vector<T>& out, Read read) {
  // Elements keep their order in the asset, and the reader returns a record even when fields
  // inside it are bad, so such an entry still holds its place. Order matters most for the level
  // list, where element i is level number i + 1. Passing on the element's own path lets a nested
  // reader report a bad field by its full position.
  for (const Fields& e : r.List(key)) out.push_back(read(e.json(), e.where()));
}
}  // namespace

// Begins with a default record and overwrites only what can be read, so a field left out by the
// matching ToJson comes back with its default value.
EntityDataVorn EntityFromJson(const nlohmann::json& j, const std::string& path) {
  EntityDataVorn e;
  Fields r(j, path);
  r.RequireObject();
  r.Read("Index", e.Index);
  r.Read("Name", e.Name);
  r.Read("Type", e.Type);
  r.Read("InfluenceType", e.InfluenceType);  // unknown numbers are kept: the rules give them a meaning
  r.Read("Value", e.Value);
  r.Read("IsWeapon", e.IsWeapon);
  r.Read("IsTarget", e.IsTarget);
  r.Read("IsAutoAttack", e.IsAutoAttack);
  r.Read("Special", e.Special);
  return e;
}

// Reads the floor's own flags first, then hands each entity to EntityFromJson. A floor without
// flags is unlocked, not a sweep floor and not a boss floor.
TowerBodyDataVorn TowerBodyFromJson(const nlohmann::json& j, const std::string& path) {
  TowerBodyDataVorn f;
  Fields r(j, path);
  r.RequireObject();
  r.Read("LockId", f.LockId);
  r.Read("IsLocked", f.IsLocked);
  r.Read("AttackAll", f.AttackAll);
  r.Read("IsBoss", f.IsBoss);
  ReadList(r, "ListInforEntities", f.ListInforEntities, EntityFromJson);
  return f;
}

TowerFloorDataVorn TowerFloorFromJson(const nlohmann::json& j, const std::string& path) {
  TowerFloorDataVorn t;
  Fields r(j, path);
  r.RequireObject();
  ReadList(r, "listTowerBody", t.listTowerBody, TowerBodyFromJson);
  return t;
}

// Top of the nesting for one level: towers are read by TowerFloorFromJson, their floors by
// TowerBodyFromJson and the entities by EntityFromJson, with the path growing at each step.
InforMapVorn InforMapFromJson(const nlohmann::json& j, const std::string& path) {
  InforMapVorn level;
  Fields r(j, path);
  r.RequireObject();
  r.Read("playerStartHp", level.playerStartHp);
  r.Read("MapType", level.MapType);
  ReadList(r, "listTowerFloor", level.listTowerFloor, TowerFloorFromJson);
  return level;
}

MapTowersVorn MapTowersFromJson(const nlohmann::json& j, const std::string& path) {
  MapTowersVorn db;
  Fields r(j, path);
  r.RequireObject();
  ReadList(r, "listInforMap", db.listInforMap, InforMapFromJson);
  return db;
}

// Unlike the level records, the values sit one object deeper, under "config", and the list
// elements are read in place instead of by a reader of their own.
MapBossVorn MapBossFromJson(const nlohmann::json& j, const std::string& path) {
  MapBossVorn boss;
  Fields r(j, path);
  r.RequireObject();
  const Fields c = r.Object("config");
  c.Read("amountLevel", boss.config.amountLevel);
  for (const Fields& e : c.List("listInforBossMap")) {
    InforBossMapVorn info;
    e.RequireObject();
    e.Read("bossDamage", info.bossDamage);
    e.Read("playerBaseDamage", info.playerBaseDamage);
    boss.config.listInforBossMap.push_back(info);
  }
  return boss;
}

nlohmann::json ToJson(const EntityDataVorn& e) {
  // A default record to compare with, so the omitted fields follow the defaults in the struct by
  // themselves. IsTarget, for example, defaults to true and is therefore written only when it is
  // false.
  const EntityDataVorn d;
  nlohmann::json j = nlohmann::json::object();
  // Kind, template and number are always written: they are what a designer reads first.
  j["Type"] = static_cast<int32_t>(e.Type);
  j["Index"] = e.Index;
  j["InfluenceType"] = static_cast<int32_t>(e.InfluenceType);
  j["Value"] = e.Value;
  if (e.Name != d.Name) j["Name"] = e.Name;
  if (e.IsWeapon != d.IsWeapon) j["IsWeapon"] = e.IsWeapon;
  if (e.IsTarget != d.IsTarget) j["IsTarget"] = e.IsTarget;
  if (e.IsAutoAttack != d.IsAutoAttack) j["IsAutoAttack"] = e.IsAutoAttack;
  if (e.Special != d.Special) j["Special"] = e.Special;
  return j;
}

nlohmann::json ToJson(const TowerBodyDataVorn& f) {
  nlohmann::json j = nlohmann::json::object();
  // The lock id and the three flags default to empty and false, so they are written only when set.
  // The entity list below is written even when it is empty.
  if (!f.LockId.empty()) j["LockId"] = f.LockId;
  if (f.IsLocked) j["IsLocked"] = true;
  if (f.AttackAll) j["AttackAll"] = true;
  if (f.IsBoss) j["IsBoss"] = true;
  nlohmann::json list = nlohmann::json::array();
  for (const EntityDataVorn& e : f.ListInforEntities) list.push_back(ToJson(e));
  j["ListInforEntities"] = std::move(list);
  return j;
}

nlohmann::json ToJson(const TowerFloorDataVorn& t) {
  nlohmann::json list = nlohmann::json::array();
  for (const TowerBodyDataVorn& f : t.listTowerBody) list.push_back(ToJson(f));
  // The doubled braces matter: a list holding one pair that starts with a string becomes a JSON
  // object with that key, not an array.
  return nlohmann::json{{"listTowerBody", std::move(list)}};
}

nlohmann::json ToJson(const InforMapVorn& level) {
  nlohmann::json towers = nlohmann::json::array();
  for (const TowerFloorDataVorn& t : level.listTowerFloor) towers.push_back(ToJson(t));
  nlohmann::json j = nlohmann::json::object();
  // Start health and level kind are written even at their defaults, and the kind goes out as its
  // number, the form the reader expects.
  j["playerStartHp"] = level.playerStartHp;
  j["MapType"] = static_cast<int32_t>(level.MapType);
  j["listTowerFloor"] = std::move(towers);
  return j;
}

nlohmann::json ToJson(const MapTowersVorn& db) {
  nlohmann::json levels = nlohmann::json::array();
  // Levels must be written in list order, since a level's number is nothing more than its
  // position.
  for (const InforMapVorn& l : db.listInforMap) levels.push_back(ToJson(l));
  return nlohmann::json{{"listInforMap", std::move(levels)}};
}
