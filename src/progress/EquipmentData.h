// The equipment catalogue: skins, armour and weapons, each kind authored as its own list asset
// (data/SkinList, data/ArmorList, data/WeaponList) in shop and weapon-card order. Pictures, materials and
// sounds are asset names. Item IDs are unique within their kind: they form preference keys.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

// Values are stored in the assets: never renumber.
enum class EquipmentType : int32_t { Skin = 0, Weapon = 1, Armor = 2 };
// How a skin or armour is obtained.
enum class UnlockType : int32_t { Coin = 0, Spin = 1, Watch = 2 };

// "Skin", "Weapon", "Armor": the kind's part of an item's lock key.
const char* EquipmentTypeName(EquipmentType type);

struct EquipmentDataVorn {
  virtual ~EquipmentDataVorn() = default;
  std::string ID;
  std::string Name;
  EquipmentType EquipType = EquipmentType::Skin;
  std::string Avatar;  // icon of shop cards, weapon cards and reward popups
};

// The colours a skin dresses the hero in, as "#RRGGBB".
struct SkinPalette {
  std::string Primary;    // tunic and body
  std::string Secondary;  // cape and trim
  std::string Accent;     // emblem, belt, details
};

struct SkinDataVorn : EquipmentDataVorn {
  SkinDataVorn() { EquipType = EquipmentType::Skin; }
  int32_t CoinUnlock = 0;
  int32_t NumRewardVideo = 0;
  std::string SkinMat;  // the body picture worn with the skin
  UnlockType Type = UnlockType::Coin;
  int32_t Index = 0;  // the skin's look in per-skin lists (the energy item's shield)
  SkinPalette Palette;
  std::string ShieldSprite;  // the shield the energy item shows for this skin
};

struct ArmorDataVorn : EquipmentDataVorn {
  ArmorDataVorn() { EquipType = EquipmentType::Armor; }
  int32_t CoinUnlock = 0;
  int32_t NumRewardVideo = 0;
  int32_t ArmorId = -1;  // armour piece shown on the hero; negative = none
  UnlockType Type = UnlockType::Coin;
  std::string ModelSprite;  // the piece's picture on the hero rig (empty without a piece)
};

struct WeaponDataVorn : EquipmentDataVorn {
  WeaponDataVorn() { EquipType = EquipmentType::Weapon; }
  std::vector<std::string> AttackAudio;  // hit sounds
  std::vector<int32_t> AttackType;       // attack animation variants
  bool MustPlayEffect = false;
  int32_t WeaponId = 0;
  int32_t ComboType = 0;    // combo animation variant
  std::string ModelSprite;  // the weapon's picture in the hero's hand
  // Rarity 1 (common) to 4 (legendary): the card's background and how often a tape gives it.
  int32_t Quality = 1;
};

struct ListSkinDataVorn {
  std::vector<SkinDataVorn> skindatas;
};
struct ListArmorDataVorn {
  std::vector<ArmorDataVorn> datas;
};
struct ListWeaponDataVorn {
  std::vector<WeaponDataVorn> datas;
};

// Readers from the asset form; unreadable fields are logged and keep their defaults.
ListSkinDataVorn SkinListFromJson(const nlohmann::json& j, const std::string& path = "SkinList");
ListArmorDataVorn ArmorListFromJson(const nlohmann::json& j, const std::string& path = "ArmorList");
ListWeaponDataVorn WeaponListFromJson(const nlohmann::json& j, const std::string& path = "WeaponList");
