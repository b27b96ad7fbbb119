// The power rule, the fight rule, the labels and the template roles, as tables of cases, wrapping included.
#include "battle/BattleRules.h"

#include <gtest/gtest.h>

#include <climits>

namespace {
// Builds one record for a rule under test. Type and index default to item 0 because the power and
// label cases depend only on operation and value; the fight and role tests pass them explicitly.
EntityDataVorn Record(InfluenceType op, int32_t value, EntityType type = EntityType::Item, int32_t index = 0) {
  EntityDataVorn e;
  e.Type = type;
  e.Index = index;
  e.InfluenceType = op;
  e.Value = value;
  return e;
}
}  // namespace

// Pins results that plain signed C++ arithmetic leaves undefined: INT_MAX + 1, INT_MIN / -1 and
// division by zero. A rewrite using bare int operators may pass the ordinary rows and still break,
// or trap, on these.
TEST(BattleRulesTest, PowerRuleAppliesEachOperationWithThirtyTwoBitWrapping) {
  struct Case {
    InfluenceType op;
    int32_t value, hp, expected;
  };
  // The operand comes before the power it acts on, so {Divive, 2, 7, 3} reads as 7 / 2 = 3.
  // Swapping the two goes unnoticed for Add but not for Subtract or Divive.
  const Case cases[] = {
      {InfluenceType::Add, 5, 10, 15},
      {InfluenceType::Subtract, 4, 10, 6},
      {InfluenceType::Subtract, -3, 10, 13},  // a negative operand raises the power
      {InfluenceType::Multiple, 3, 7, 21},
      {InfluenceType::Multiple, 0, 99, 0},
      {InfluenceType::Divive, 2, 7, 3},  // truncated toward zero
      {InfluenceType::Divive, 2, -7, -3},
      {InfluenceType::Divive, 0, 123, 0},  // division by zero gives 0
      {InfluenceType::Divive, -1, 5, -5},
      {InfluenceType::None, 50, 7, 7},
      {static_cast<InfluenceType>(9), 50, 7, 7},  // unknown operations change nothing
      // Overflow wraps around like two's complement hardware.
      {InfluenceType::Add, 1, INT_MAX, INT_MIN},
      {InfluenceType::Add, INT_MIN, INT_MIN, 0},
      {InfluenceType::Subtract, 1, INT_MIN, INT_MAX},
      {InfluenceType::Subtract, INT_MIN, 0, INT_MIN},
      {InfluenceType::Multiple, 2, 0x40000000, INT_MIN},
      {InfluenceType::Multiple, 65536, 65536, 0},
      {InfluenceType::Multiple, -1, INT_MIN, INT_MIN},
      {InfluenceType::Multiple, INT_MIN, -1, INT_MIN},
      {InfluenceType::Divive, -1, INT_MIN, INT_MIN},
      {InfluenceType::Divive, INT_MIN, INT_MIN, 1},
      {InfluenceType::Divive, 2, INT_MIN, INT_MIN / 2},
  };
  for (const Case& c : cases) {
    // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the streamed
    // inputs tell which row it was, since all share this line.
    EXPECT_EQ(CalculatePlayerHp(Record(c.op, c.value), c.hp), c.expected)
        << "op " << static_cast<int>(c.op) << " value " << c.value << " hp " << c.hp;
  }
}

TEST(BattleRulesTest, LabelIsThePrefixFollowedByTheValue) {
  struct Case {
    InfluenceType op;
    int32_t value;
    const char* label;
  };
  // The prefix comes from the operation alone and the value keeps its own sign, hence "+-3". An
  // unknown operation still gets a division sign here, although the power rule leaves the hero's
  // power unchanged for one.
  const Case cases[] = {
      {InfluenceType::Add, 5, "+5"},
      {InfluenceType::Multiple, 2, "x2"},
      {InfluenceType::Divive, 3, "÷3"},
      {InfluenceType::Subtract, 4, "-4"},
      {InfluenceType::None, 12, "12"},
      {InfluenceType::Add, -3, "+-3"},
      {static_cast<InfluenceType>(7), 9, "÷9"},  // any other operation shows the division sign
  };
  for (const Case& c : cases) EXPECT_EQ(PowerLabel(Record(c.op, c.value)), c.label);
  EXPECT_EQ(GetPrefix(InfluenceType::None), "");
}

TEST(BattleRulesTest, FightAppliesTheEnemysOwnOperationThenCompares) {
  struct Case {
    const char* what;
    InfluenceType op;
    // The enemy's value serves twice: as operand of its operation, then as the power the hero must
    // strictly exceed and absorbs on a win.
    int32_t enemy, hero;
    bool enemyDefeated;
    int32_t finalPower;
    bool heroDefeated;
  };
  // Add 10 against 5 gives 15, which beats 10 and ends at 15 + 10 = 25. Subtract 5 against 10
  // leaves 5, a tie, so the hero loses. Multiple -2 against 5 gives -10, which is not above -2;
  // the win expected there fits a comparison made after the power is floored at 0.
  const Case cases[] = {
      {"a tie beats the hero", InfluenceType::None, 10, 10, false, 0, true},
      {"a stronger hero absorbs the enemy", InfluenceType::None, 10, 11, true, 21, false},
      {"an enemy of power 0 changes nothing", InfluenceType::None, 0, 1, true, 1, false},
      {"a negative enemy is beaten but drains the hero", InfluenceType::None, -5, 3, true, 0, true},
      {"an Add enemy first strengthens the hero", InfluenceType::Add, 10, 5, true, 25, false},
      {"the same enemy without its operation wins", InfluenceType::None, 10, 5, false, 0, true},
      {"a Subtract enemy needs more than twice its power", InfluenceType::Subtract, 4, 10, true, 10, false},
      {"exactly twice its power is not enough", InfluenceType::Subtract, 5, 10, false, 0, true},
      {"a Multiple enemy doubles first", InfluenceType::Multiple, 2, 3, true, 8, false},
      {"a Divive enemy halves first", InfluenceType::Divive, 2, 12, true, 8, false},
      {"an operation that drains the hero kills him though he beats the enemy", InfluenceType::Multiple, -2, 5, true, 0,
       true},
      {"absorbing past the top wraps to a negative power: the hero dies", InfluenceType::None, 1, INT_MAX, true, 0,
       true},
  };
  // enemyDefeated and heroDefeated are checked separately because both can be true: 3 absorbing -5
  // wins the comparison but ends at -2, reported as a final power of 0.
  for (const Case& c : cases) {
    const FightResult r = Fight(Record(c.op, c.enemy, EntityType::Enemy), c.hero);
    EXPECT_EQ(r.enemyDefeated, c.enemyDefeated) << c.what;
    EXPECT_EQ(r.finalPower, c.finalPower) << c.what;
    EXPECT_EQ(r.heroDefeated, c.heroDefeated) << c.what;
  }
}

TEST(BattleRulesTest, FightReportsTheUnclampedValuesHandedToThePowerSetter) {
  // The floating numbers show the real change, so the values before clamping must survive.
  const FightResult drained = Fight(Record(InfluenceType::Subtract, 20, EntityType::Enemy), 5);
  // 5 - 20, kept negative even though the final power cannot show it.
  EXPECT_EQ(drained.afterOperation, -15);
  EXPECT_TRUE(drained.heroDefeated);

  const FightResult lost = Fight(Record(InfluenceType::None, 30, EntityType::Enemy), 12);
  EXPECT_EQ(lost.afterOperation, 12);
  // A lost fight takes the enemy's power away instead of adding it: 12 - 30 = -18.
  EXPECT_EQ(lost.afterFight, -18);

  const FightResult wrapped = Fight(Record(InfluenceType::None, 1, EntityType::Enemy), INT_MAX);
  EXPECT_EQ(wrapped.afterFight, INT_MIN);
}

TEST(BattleRulesTest, TemplateRolesFollowTheTemplateLists) {
  struct Case {
    EntityType type;
    int32_t index;
    EntityRole role;
    // Kept apart from the role because a boss is a Fighter too; the flag follows the template
    // picked, not the record's type, as the Boss record with index 0 shows.
    bool boss;
  };
  const Case cases[] = {
      {EntityType::Enemy, 0, EntityRole::Fighter, false},
      {EntityType::Enemy, 9, EntityRole::Fighter, false},  // every enemy slot fights
      {EntityType::Item, 0, EntityRole::PowerItem, false},
      {EntityType::Item, 2, EntityRole::PowerItem, false},  // the trap is a power item
      {EntityType::Item, 4, EntityRole::Chest, false},
      {EntityType::Item, 16, EntityRole::Chest, false},  // taken modulo the item list
      {EntityType::Item, 5, EntityRole::Key, false},
      {EntityType::Item, 9, EntityRole::Princess, false},
      {EntityType::Boss, 10, EntityRole::Fighter, true},
      {EntityType::Item, 23, EntityRole::Fighter, true},
      {EntityType::Boss, 0, EntityRole::PowerItem, false},  // a Boss type only selects the item list
      {EntityType::Item, -1, EntityRole::Fighter, false},   // no such template: the enemy fallback
  };
  for (const Case& c : cases) {
    // Operation and value are neutral here, since the expected role varies only with type and
    // index.
    const EntityDataVorn e = Record(InfluenceType::None, 0, c.type, c.index);
    EXPECT_EQ(RoleOf(e), c.role) << "type " << static_cast<int>(c.type) << " index " << c.index;
    EXPECT_EQ(IsBossTemplate(e), c.boss) << "type " << static_cast<int>(c.type) << " index " << c.index;
  }
  // Index 7 with 6 enemy templates uses template 1.
  EXPECT_EQ(TemplateSlot(Record(InfluenceType::None, 0, EntityType::Enemy, 7)), 1);
}
