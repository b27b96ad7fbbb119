// The power rule, the fight rule and the template roles.
#include "battle/BattleRules.h"

namespace {
// Two's complement wrap of an unsigned result back to int32: well defined since C++20.
int32_t FromBits(uint32_t bits) { return static_cast<int32_t>(bits); }
uint32_t Bits(int32_t v) { return static_cast<uint32_t>(v); }
}  // namespace

// Signed overflow is undefined in C++, so the sum is taken on unsigned bits: 2147483647 + 1 gives
// -2147483648.
int32_t WrapAdd(int32_t a, int32_t b) { return FromBits(Bits(a) + Bits(b)); }
int32_t WrapSubtract(int32_t a, int32_t b) { return FromBits(Bits(a) - Bits(b)); }
// Only the low 32 bits of the product remain: 65536 times 65536 gives 0.
int32_t WrapMultiply(int32_t a, int32_t b) { return FromBits(Bits(a) * Bits(b)); }

int32_t WrapDivide(int32_t a, int32_t b) {
  if (b == 0) return 0;
  // INT_MIN / −1 is the one quotient that overflows; negating the bits wraps it to INT_MIN.
  if (b == -1) return FromBits(0u - Bits(a));
  // With 0 and -1 already handled, the plain quotient is defined for every pair: -7 / 2 gives -3.
  return a / b;
}

int32_t ApplyInfluence(InfluenceType type, int32_t value, int32_t currentHp) {
  switch (type) {
    case InfluenceType::Add:
      return WrapAdd(currentHp, value);
    case InfluenceType::Subtract:
      return WrapSubtract(currentHp, value);
    case InfluenceType::Multiple:
      return WrapMultiply(currentHp, value);
    case InfluenceType::Divive:
      return WrapDivide(currentHp, value);
    case InfluenceType::None:
      break;
  }
  // Reached by None and by a type value outside the enum, which matches no case.
  return currentHp;
}

int32_t CalculatePlayerHp(const EntityDataVorn& record, int32_t currentHp) {
  return ApplyInfluence(record.InfluenceType, record.Value, currentHp);
}

std::string GetPrefix(InfluenceType type) {
  switch (type) {
    case InfluenceType::Add:
      return "+";
    case InfluenceType::Subtract:
      return "-";
    case InfluenceType::Multiple:
      return "x";
    case InfluenceType::Divive:
      return "÷";
    case InfluenceType::None:
      return "";
  }
  return "÷";
}

std::string PowerLabel(const EntityDataVorn& record) {
  // The sign of Value is not merged with the prefix, so Add with -4 reads "+-4".
  return GetPrefix(record.InfluenceType) + std::to_string(record.Value);
}

// Plays both steps on numbers alone. Add with Value 5 against power 10 gives 15 after the
// operation, then 5 < 15 defeats the enemy and the hero ends at 20. None with Value 12 against
// power 12 is a tie, which the hero loses: 12 - 12 leaves 0.
FightResult Fight(const EntityDataVorn& record, int32_t heroPower) {
  FightResult r;
  r.afterOperation = CalculatePlayerHp(record, heroPower);
  // The fight uses the clamped power: Subtract with Value 8 against power 5 gives -3, which counts
  // as 0 here.
  int32_t h = StoredPower(r.afterOperation);
  r.enemyDefeated = record.Value < h;
  r.afterFight = r.enemyDefeated ? WrapAdd(h, record.Value) : WrapSubtract(h, record.Value);
  r.finalPower = StoredPower(r.afterFight);
  // An undefeated enemy has Value >= h, so the difference is never above 0 and the hero falls.
  // Defeating the enemy does not exclude this: a sum that wraps negative is stored as 0 too.
  r.heroDefeated = h <= 0 || r.finalPower <= 0;
  return r;
}

std::string_view EnemyTemplateName(EnemyTemplate t) {
  switch (t) {
    case EnemyTemplate::GoblinGrunt:
      return "GoblinGrunt";
    case EnemyTemplate::OrcBrute:
      return "OrcBrute";
    case EnemyTemplate::TrollChief:
      return "TrollChief";
    case EnemyTemplate::SkeletonGuard:
      return "SkeletonGuard";
    case EnemyTemplate::DarkKnight:
      return "DarkKnight";
    case EnemyTemplate::BoneMage:
      return "BoneMage";
  }
  return "";
}

std::string_view ItemTemplateName(ItemTemplate t) {
  switch (t) {
    case ItemTemplate::PotionItem:
      return "PotionItem";
    case ItemTemplate::CrystalItem:
      return "CrystalItem";
    case ItemTemplate::ElectricBox:
      return "ElectricBox";
    case ItemTemplate::EnergyItem:
      return "EnergyItem";
    case ItemTemplate::Chest:
      return "Chest";
    case ItemTemplate::Key:
      return "Key";
    case ItemTemplate::WeaponItem:
      return "WeaponItem";
    case ItemTemplate::SwordItem:
      return "SwordItem";
    case ItemTemplate::TapeItem:
      return "TapeItem";
    case ItemTemplate::Princess:
      return "Princess";
    case ItemTemplate::BossWarlockVozor:
      return "BossWarlockVozor";
    case ItemTemplate::BossZazerAzizi:
      return "BossZazerAzizi";
  }
  return "";
}

bool UsesEnemyList(const EntityDataVorn& record) { return record.Type == EntityType::Enemy; }

int TemplateSlot(const EntityDataVorn& record) {
  // The remainder keeps the sign of Index: item Index 14 gives slot 2 (ElectricBox), -1 gives -1,
  // and -12 gives 0.
  return record.Index % (UsesEnemyList(record) ? EnemyTemplateCount : ItemTemplateCount);
}

EntityRole RoleOf(const EntityDataVorn& record) {
  if (UsesEnemyList(record)) return EntityRole::Fighter;
  int slot = TemplateSlot(record);
  if (slot < 0) return EntityRole::Fighter;
  switch (static_cast<ItemTemplate>(slot)) {
    case ItemTemplate::Chest:
      return EntityRole::Chest;
    case ItemTemplate::Key:
      return EntityRole::Key;
    case ItemTemplate::Princess:
      return EntityRole::Princess;
    case ItemTemplate::BossWarlockVozor:
    case ItemTemplate::BossZazerAzizi:
      return EntityRole::Fighter;
    default:
      return EntityRole::PowerItem;
  }
}

bool IsBossTemplate(const EntityDataVorn& record) {
  if (UsesEnemyList(record)) return false;
  int slot = TemplateSlot(record);
  // These are slots 10 and 11 of the item list; Index 22 selects the first boss just as 10 does.
  return slot == static_cast<int>(ItemTemplate::BossWarlockVozor) ||
         slot == static_cast<int>(ItemTemplate::BossZazerAzizi);
}
