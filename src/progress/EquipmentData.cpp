// Reading the equipment lists.
#include "progress/EquipmentData.h"

#include <nlohmann/json.hpp>

#include "platform/assets/Fields.h"

// Turns parsed equipment JSON into typed lists and gives each equipment kind its name. Each list
// reader hands ReadRecords its array key and a lambda; ReadRecords fills the shared fields through
// ReadBase and then lets the lambda read the rest. The kind names also form part of the saved lock
// keys, so changing one would detach existing unlocks.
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
void ReadBase(const Fields& r, EquipmentDataVorn& e) {
  r.Read("ID", e.ID);
  r.Read("Name", e.Name);
  r.Read("EquipType", e.EquipType);
  r.Read("Avatar", e.Avatar);
}

// Record is named by the caller and Read is deduced from the lambda. Records keep the order of the
// JSON array, which matters because the catalogue falls back to the first item when the default ID
// is unknown.
template <typename Record, typename Read>
std::vector<Record> ReadRecords(const nlohmann::json& j, const std::string& path, const char* key, Read read) {
  std::vector<Record> out;
  Fields r(j, path);
  r.RequireObject();
  for (const Fields& er : r.List(key)) {
    Record rec;
    er.RequireObject();
    ReadBase(er, rec);
    read(er, rec);
    out.push_back(std::move(rec));
  }
  return out;
}
}  // namespace

ListSkinDataVorn SkinListFromJson(const nlohmann::json& j, const std::string& path) {
  ListSkinDataVorn list;
  list.skindatas = ReadRecords<SkinDataVorn>(j, path, "skindatas", [](const Fields& r, SkinDataVorn& s) {
    r.Read("CoinUnlock", s.CoinUnlock);
    r.Read("NumRewardVideo", s.NumRewardVideo);
    r.Read("SkinMat", s.SkinMat);
    r.Read("Type", s.Type);
    r.Read("Index", s.Index);
    r.Read("ShieldSprite", s.ShieldSprite);
    // The colours sit in a nested object, so they need a reader of their own.
    const Fields p = r.Object("Palette");
    p.Read("Primary", s.Palette.Primary);
    p.Read("Secondary", s.Palette.Secondary);
    p.Read("Accent", s.Palette.Accent);
  });
  return list;
}

ListArmorDataVorn ArmorListFromJson(const nlohmann::json& j, const std::string& path) {
  ListArmorDataVorn list;
  list.datas = ReadRecords<ArmorDataVorn>(j, path, "datas", [](const Fields& r, ArmorDataVorn& a) {
    r.Read("CoinUnlock", a.CoinUnlock);
    r.Read("NumRewardVideo", a.NumRewardVideo);
    r.Read("ArmorId", a.ArmorId);
    r.Read("Type", a.Type);
    r.Read("ModelSprite", a.ModelSprite);
  });
  return list;
}

ListWeaponDataVorn WeaponListFromJson(const nlohmann::json& j, const std::string& path) {
  ListWeaponDataVorn list;
  // Unlike skins and armour, weapons have no coin price or video count read.
  list.datas = ReadRecords<WeaponDataVorn>(j, path, "datas", [](const Fields& r, WeaponDataVorn& w) {
    r.Read("AttackAudio", w.AttackAudio);
    r.Read("AttackType", w.AttackType);
    r.Read("MustPlayEffect", w.MustPlayEffect);
    r.Read("WeaponId", w.WeaponId);
    r.Read("ComboType", w.ComboType);
    r.Read("Quality", w.Quality);
    r.Read("ModelSprite", w.ModelSprite);
  });
  return list;
}
