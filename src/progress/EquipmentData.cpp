// Reading the equipment lists.
#include "progress/EquipmentData.h"

#include <nlohmann/json.hpp>

#include "platform/base/Console.h"
#include "progress/LevelData.h"

const char* EquipmentTypeName(EquipmentType type) {
  switch (type) {
    case EquipmentType::Skin:
      return "Skin";
    case EquipmentType::Weapon:
      return "Weapon";
    case EquipmentType::Armor:
      return "Armor";
  }
  return "Unknown";
}

namespace {
void ReadBase(const RecordReader& r, EquipmentDataVorn& e) {
  r.String("ID", e.ID);
  r.String("Name", e.Name);
  r.Enum("EquipType", e.EquipType);
  r.String("Avatar", e.Avatar);
}

// A list of texts or of integers; elements of the wrong type are logged and skipped.
void ReadTexts(const RecordReader& r, const char* key, std::vector<std::string>& out) {
  const nlohmann::json* list = r.Array(key);
  if (!list) return;
  for (size_t i = 0; i < list->size(); ++i) {
    if ((*list)[i].is_string())
      out.push_back((*list)[i].get<std::string>());
    else
      Console::LogError(r.ElementPath(key, i) + ": expected a text, skipped");
  }
}

void ReadInts(const RecordReader& r, const char* key, std::vector<int32_t>& out) {
  const nlohmann::json* list = r.Array(key);
  if (!list) return;
  for (size_t i = 0; i < list->size(); ++i) {
    const nlohmann::json& v = (*list)[i];
    if (v.is_number_integer() && v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX)
      out.push_back(static_cast<int32_t>(v.get<int64_t>()));
    else
      Console::LogError(r.ElementPath(key, i) + ": expected a 32-bit integer, skipped");
  }
}

template <typename Record, typename Read>
std::vector<Record> ReadRecords(const nlohmann::json& j, const std::string& path, const char* key, Read read) {
  std::vector<Record> out;
  RecordReader r(j, path);
  const nlohmann::json* list = r.Array(key);
  if (!list) return out;
  for (size_t i = 0; i < list->size(); ++i) {
    Record rec;
    RecordReader er((*list)[i], r.ElementPath(key, i));
    ReadBase(er, rec);
    read(er, rec);
    out.push_back(std::move(rec));
  }
  return out;
}
}  // namespace

ListSkinDataVorn SkinListFromJson(const nlohmann::json& j, const std::string& path) {
  ListSkinDataVorn list;
  list.skindatas = ReadRecords<SkinDataVorn>(j, path, "skindatas", [](const RecordReader& r, SkinDataVorn& s) {
    r.Int("CoinUnlock", s.CoinUnlock);
    r.Int("NumRewardVideo", s.NumRewardVideo);
    r.String("SkinMat", s.SkinMat);
    r.Enum("Type", s.Type);
    r.Int("Index", s.Index);
    r.String("ShieldSprite", s.ShieldSprite);
    if (const nlohmann::json* palette = r.Object("Palette")) {
      RecordReader p(*palette, r.FieldPath("Palette"));
      p.String("Primary", s.Palette.Primary);
      p.String("Secondary", s.Palette.Secondary);
      p.String("Accent", s.Palette.Accent);
    }
  });
  return list;
}

ListArmorDataVorn ArmorListFromJson(const nlohmann::json& j, const std::string& path) {
  ListArmorDataVorn list;
  list.datas = ReadRecords<ArmorDataVorn>(j, path, "datas", [](const RecordReader& r, ArmorDataVorn& a) {
    r.Int("CoinUnlock", a.CoinUnlock);
    r.Int("NumRewardVideo", a.NumRewardVideo);
    r.Int("ArmorId", a.ArmorId);
    r.Enum("Type", a.Type);
    r.String("ModelSprite", a.ModelSprite);
  });
  return list;
}

ListWeaponDataVorn WeaponListFromJson(const nlohmann::json& j, const std::string& path) {
  ListWeaponDataVorn list;
  list.datas = ReadRecords<WeaponDataVorn>(j, path, "datas", [](const RecordReader& r, WeaponDataVorn& w) {
    ReadTexts(r, "AttackAudio", w.AttackAudio);
    ReadInts(r, "AttackType", w.AttackType);
    r.Bool("MustPlayEffect", w.MustPlayEffect);
    r.Int("WeaponId", w.WeaponId);
    r.Int("ComboType", w.ComboType);
    r.Int("Quality", w.Quality);
    r.String("ModelSprite", w.ModelSprite);
  });
  return list;
}
