// Reading and writing the level records. Authored data is never trusted to be well formed: each reader
// takes what it can and reports the rest through the console with the path of the bad field.
#include "progress/LevelData.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "platform/base/Console.h"

RecordReader::RecordReader(const nlohmann::json& node_, std::string path) : node(node_), where(std::move(path)) {
  if (!node.is_object()) Console::LogError(where + ": expected an object");
}

bool RecordReader::IsObject() const { return node.is_object(); }

const nlohmann::json* RecordReader::Find(const char* key) const {
  if (!node.is_object()) return nullptr;
  auto it = node.find(key);
  if (it == node.end() || it->is_null()) return nullptr;
  return &*it;
}

void RecordReader::Mistyped(const char* key, const char* expected) const {
  Console::LogError(where + "." + key + ": expected " + expected + ", keeping the default");
}

void RecordReader::Int(const char* key, int32_t& out) const {
  const nlohmann::json* v = Find(key);
  if (!v) return;
  if (v->is_number_integer()) {
    // Unsigned and signed 64-bit forms both have to fit the 32-bit range.
    if (v->is_number_unsigned()) {
      uint64_t u = v->get<uint64_t>();
      if (u <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
        out = static_cast<int32_t>(u);
        return;
      }
    } else {
      int64_t s = v->get<int64_t>();
      if (s >= std::numeric_limits<int32_t>::min() && s <= std::numeric_limits<int32_t>::max()) {
        out = static_cast<int32_t>(s);
        return;
      }
    }
    Mistyped(key, "a 32-bit integer");
    return;
  }
  Mistyped(key, "an integer");
}

void RecordReader::Float(const char* key, float& out) const {
  const nlohmann::json* v = Find(key);
  if (!v) return;
  if (v->is_number()) {
    out = v->get<float>();
    return;
  }
  Mistyped(key, "a number");
}

void RecordReader::Bool(const char* key, bool& out) const {
  const nlohmann::json* v = Find(key);
  if (!v) return;
  if (v->is_boolean()) {
    out = v->get<bool>();
    return;
  }
  Mistyped(key, "true or false");
}

void RecordReader::String(const char* key, std::string& out) const {
  const nlohmann::json* v = Find(key);
  if (!v) return;
  if (v->is_string()) {
    out = v->get<std::string>();
    return;
  }
  Mistyped(key, "a text");
}

const nlohmann::json* RecordReader::Array(const char* key) const {
  const nlohmann::json* v = Find(key);
  if (!v) return nullptr;
  if (v->is_array()) return v;
  Mistyped(key, "a list");
  return nullptr;
}

const nlohmann::json* RecordReader::Object(const char* key) const {
  const nlohmann::json* v = Find(key);
  if (!v) return nullptr;
  if (v->is_object()) return v;
  Mistyped(key, "a record");
  return nullptr;
}

std::string RecordReader::ElementPath(const char* key, size_t i) const {
  return where + "." + key + "[" + std::to_string(i) + "]";
}

namespace {
template <typename T, typename Read>
void ReadList(const RecordReader& r, const char* key, std::vector<T>& out, Read read) {
  const nlohmann::json* list = r.Array(key);
  if (!list) return;
  out.reserve(list->size());
  for (size_t i = 0; i < list->size(); ++i) out.push_back(read((*list)[i], r.ElementPath(key, i)));
}
}  // namespace

EntityDataVorn EntityFromJson(const nlohmann::json& j, const std::string& path) {
  EntityDataVorn e;
  RecordReader r(j, path);
  r.Int("Index", e.Index);
  r.String("Name", e.Name);
  r.Enum("Type", e.Type);
  r.Enum("InfluenceType", e.InfluenceType);
  r.Int("Value", e.Value);
  r.Bool("IsWeapon", e.IsWeapon);
  r.Bool("IsTarget", e.IsTarget);
  r.Bool("IsAutoAttack", e.IsAutoAttack);
  r.String("Special", e.Special);
  return e;
}

TowerBodyDataVorn TowerBodyFromJson(const nlohmann::json& j, const std::string& path) {
  TowerBodyDataVorn f;
  RecordReader r(j, path);
  r.String("LockId", f.LockId);
  r.Bool("IsLocked", f.IsLocked);
  r.Bool("AttackAll", f.AttackAll);
  r.Bool("IsBoss", f.IsBoss);
  ReadList(r, "ListInforEntities", f.ListInforEntities, EntityFromJson);
  return f;
}

TowerFloorDataVorn TowerFloorFromJson(const nlohmann::json& j, const std::string& path) {
  TowerFloorDataVorn t;
  RecordReader r(j, path);
  ReadList(r, "listTowerBody", t.listTowerBody, TowerBodyFromJson);
  return t;
}

InforMapVorn InforMapFromJson(const nlohmann::json& j, const std::string& path) {
  InforMapVorn level;
  RecordReader r(j, path);
  r.Int("playerStartHp", level.playerStartHp);
  r.Enum("MapType", level.MapType);
  ReadList(r, "listTowerFloor", level.listTowerFloor, TowerFloorFromJson);
  return level;
}

MapTowersVorn MapTowersFromJson(const nlohmann::json& j, const std::string& path) {
  MapTowersVorn db;
  RecordReader r(j, path);
  ReadList(r, "listInforMap", db.listInforMap, InforMapFromJson);
  return db;
}

MapBossVorn MapBossFromJson(const nlohmann::json& j, const std::string& path) {
  MapBossVorn boss;
  RecordReader r(j, path);
  const nlohmann::json* config = r.Object("config");
  if (!config) return boss;
  RecordReader c(*config, r.FieldPath("config"));
  c.Int("amountLevel", boss.config.amountLevel);
  ReadList(c, "listInforBossMap", boss.config.listInforBossMap, [](const nlohmann::json& e, const std::string& p) {
    InforBossMapVorn info;
    RecordReader er(e, p);
    er.Float("bossDamage", info.bossDamage);
    er.Float("playerBaseDamage", info.playerBaseDamage);
    return info;
  });
  return boss;
}

nlohmann::json ToJson(const EntityDataVorn& e) {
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
  return nlohmann::json{{"listTowerBody", std::move(list)}};
}

nlohmann::json ToJson(const InforMapVorn& level) {
  nlohmann::json towers = nlohmann::json::array();
  for (const TowerFloorDataVorn& t : level.listTowerFloor) towers.push_back(ToJson(t));
  nlohmann::json j = nlohmann::json::object();
  j["playerStartHp"] = level.playerStartHp;
  j["MapType"] = static_cast<int32_t>(level.MapType);
  j["listTowerFloor"] = std::move(towers);
  return j;
}

nlohmann::json ToJson(const MapTowersVorn& db) {
  nlohmann::json levels = nlohmann::json::array();
  for (const InforMapVorn& l : db.listInforMap) levels.push_back(ToJson(l));
  return nlohmann::json{{"listInforMap", std::move(levels)}};
}
