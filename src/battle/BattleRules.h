// The rules by which the tower battle changes the hero's power: the 32-bit wrapping arithmetic of an
// entity's operation, the fight between the hero and an enemy, the power labels, and which rule each entity
// template follows. The entity controllers and the level simulator both call these, so the game and the
// level checker can never disagree.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "progress/LevelData.h"

// ---- wrapping arithmetic ----------------------------------------------------------------------------------
// Power is a signed 32-bit number that wraps around on overflow like two's complement hardware. The sums
// are computed on unsigned or wider numbers, so no overflow of a signed type ever happens.

int32_t WrapAdd(int32_t a, int32_t b);
int32_t WrapSubtract(int32_t a, int32_t b);
int32_t WrapMultiply(int32_t a, int32_t b);  // INT_MIN × −1 wraps to INT_MIN
// Truncates toward zero. A divisor of 0 gives 0; −1 gives the wrapped negation (INT_MIN ÷ −1 is INT_MIN).
int32_t WrapDivide(int32_t a, int32_t b);

// ---- the power rule ---------------------------------------------------------------------------------------

// `currentHp` after the operation `type` with operand `value`; None and unknown operations change nothing.
int32_t ApplyInfluence(InfluenceType type, int32_t value, int32_t currentHp);
// The hero's power after this record's operation is applied to `currentHp` (not clamped).
int32_t CalculatePlayerHp(const EntityDataVorn& record, int32_t currentHp);
// "+", "-", "x", "÷" or "" for None; any unknown operation shows "÷".
std::string GetPrefix(InfluenceType type);
// The power label of an entity: prefix then value, "+5", "x2", "÷3", "-4", or the bare "12" for None.
std::string PowerLabel(const EntityDataVorn& record);
// What the hero's power setter keeps of a new value: negatives are raised to 0. At 0 the hero dies.
inline int32_t StoredPower(int32_t value) { return value < 0 ? 0 : value; }

// The hero reaching an enemy or a boss with power `heroPower`: first the record's own operation (the value
// handed to the power setter is `afterOperation`), then the fight against the record's Value with the power
// the setter kept. Both values are unclamped so that the floating numbers can show the real change.
struct FightResult {
  int32_t afterOperation = 0;  // CalculatePlayerHp(heroPower)
  bool enemyDefeated = false;  // Value < StoredPower(afterOperation): the hero absorbs the enemy
  int32_t afterFight = 0;      // h + Value when the enemy is defeated, h − Value otherwise
  int32_t finalPower = 0;      // StoredPower(afterFight)
  bool heroDefeated = false;   // the setter kept 0 at either step: the hero dies a second later
};
FightResult Fight(const EntityDataVorn& record, int32_t heroPower);

// ---- entity templates -------------------------------------------------------------------------------------
// The gameplay scene's two template lists, in order. A record's Index selects from the enemy list for type
// Enemy and from the item list for types Item and Boss, modulo the list length.

enum class EnemyTemplate : int32_t { GoblinGrunt, OrcBrute, TrollChief, SkeletonGuard, DarkKnight, BoneMage };
enum class ItemTemplate : int32_t {
  PotionItem,
  CrystalItem,
  ElectricBox,
  EnergyItem,
  Chest,
  Key,
  WeaponItem,
  SwordItem,
  TapeItem,
  Princess,
  BossWarlockVozor,
  BossZazerAzizi
};
constexpr int EnemyTemplateCount = 6;
constexpr int ItemTemplateCount = 12;
// Entity slots of the enemy floor template: no floor may hold more records.
constexpr int EnemyFloorSlotCount = 4;

std::string_view EnemyTemplateName(EnemyTemplate t);
std::string_view ItemTemplateName(ItemTemplate t);

// The template list a record selects from, and its slot there: Index modulo the list length with the sign
// of Index, as the game's lookup computes it; a negative slot means the list has no such template.
bool UsesEnemyList(const EntityDataVorn& record);
int TemplateSlot(const EntityDataVorn& record);

// Which rule the hero meets at an entity, from its template.
enum class EntityRole {
  Fighter,    // enemies and bosses: own operation, then the fight; a kill is always a goal
  PowerItem,  // potions, crystals, traps, energy, weapons, tapes: the operation only; a goal when IsTarget
  Chest,      // coins when passed, no power change; every chest that is hit is a goal
  Key,        // opens the first floor whose LockId is its Special; a goal when IsTarget
  Princess    // the operation, then always one goal
};
// A slot outside the lists falls back to the enemy list, as the game does, so it fights.
EntityRole RoleOf(const EntityDataVorn& record);
// Whether the record selects one of the two boss templates.
bool IsBossTemplate(const EntityDataVorn& record);
