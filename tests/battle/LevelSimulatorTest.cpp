// The level simulator on small fixture levels: order-dependent wins, unwinnable levels, keys and chained
// floors, sweep floors, stops before non-auto entities, the boss smash, Vertical unlocking and wrapping.
#include "battle/LevelSimulator.h"

#include <gtest/gtest.h>

#include <climits>

#include "battle/BattleRules.h"
#include "platform/base/Console.h"

namespace {
using Drop = LevelSimulator::Drop;
using Drops = std::vector<Drop>;

EntityDataVorn Enemy(int32_t value) {
  EntityDataVorn e;
  e.Type = EntityType::Enemy;
  e.InfluenceType = InfluenceType::None;
  e.Value = value;
  return e;
}
EntityDataVorn Item(ItemTemplate t, InfluenceType op, int32_t value) {
  EntityDataVorn e;
  e.Type = EntityType::Item;
  e.Index = static_cast<int32_t>(t);
  e.InfluenceType = op;
  e.Value = value;
  return e;
}
EntityDataVorn Key(const std::string& lockId) {
  EntityDataVorn e = Item(ItemTemplate::Key, InfluenceType::None, 0);
  e.IsTarget = false;
  e.Special = lockId;
  return e;
}
EntityDataVorn NotTarget(EntityDataVorn e) {
  e.IsTarget = false;
  return e;
}
TowerBodyDataVorn Floor(std::vector<EntityDataVorn> entities) {
  TowerBodyDataVorn f;
  f.ListInforEntities = std::move(entities);
  return f;
}
TowerBodyDataVorn Chained(const std::string& lockId, std::vector<EntityDataVorn> entities) {
  TowerBodyDataVorn f = Floor(std::move(entities));
  f.IsLocked = true;
  f.LockId = lockId;
  return f;
}
TowerBodyDataVorn Sweep(std::vector<EntityDataVorn> entities) {
  TowerBodyDataVorn f = Floor(std::move(entities));
  f.AttackAll = true;
  return f;
}
TowerBodyDataVorn BossFloor(int32_t value) {
  EntityDataVorn boss = Item(ItemTemplate::BossWarlockVozor, InfluenceType::None, value);
  boss.Type = EntityType::Boss;
  TowerBodyDataVorn f = Floor({boss});
  f.IsBoss = true;
  return f;
}
InforMapVorn Level(int32_t hero, std::vector<std::vector<TowerBodyDataVorn>> towers, MapType type = MapType::Normal) {
  InforMapVorn level;
  level.playerStartHp = hero;
  level.MapType = type;
  for (auto& floors : towers) {
    TowerFloorDataVorn t;
    t.listTowerBody = std::move(floors);
    level.listTowerFloor.push_back(std::move(t));
  }
  return level;
}
}  // namespace

TEST(LevelSimulatorTest, FindsTheOnlyWinningOrderAndCountsTheLosingFirstDrops) {
  // 10 beats 6 (16), then 15 (31), then 25 (56); facing 15 or 25 first loses.
  const InforMapVorn level = Level(10, {{Floor({Enemy(15)}), Floor({Enemy(6)}), Floor({Enemy(25)})}});
  const LevelSimulator::Analysis a = LevelSimulator(level).Analyse();
  EXPECT_TRUE(a.winnable);
  EXPECT_EQ(a.shortest, (Drops{{0, 1}, {0, 0}, {0, 2}}));
  EXPECT_EQ(a.finalPower, 56);
  EXPECT_EQ(a.firstDrops, 3);
  EXPECT_EQ(a.losingFirstDrops, 2);
  EXPECT_EQ(LevelSimulator::Solve(level), a.shortest);
}

TEST(LevelSimulatorTest, ALevelNoOrderCanWinIsReportedUnwinnable) {
  const InforMapVorn level = Level(10, {{Floor({Enemy(6)}), Floor({Enemy(40)})}});
  const LevelSimulator::Analysis a = LevelSimulator(level).Analyse();
  EXPECT_FALSE(a.winnable);
  EXPECT_TRUE(a.shortest.empty());
  EXPECT_EQ(a.losingFirstDrops, 2);
  EXPECT_TRUE(LevelSimulator::Solve(level).empty());
}

TEST(LevelSimulatorTest, AKeyOpensTheFirstFloorWithItsLockAndMakesTheHeroWait) {
  // Floor 0 is chained; the key at the end of floor 1 opens it. A second floor with the same lock further
  // up stays chained: a key opens one floor only.
  const InforMapVorn level =
      Level(10, {{Chained("A", {Enemy(12)}), Floor({Enemy(3), Key("A"), Enemy(1)}), Chained("A", {Enemy(1)})}});
  LevelSimulator sim(level);
  LevelSimulator::State s = sim.Start();
  EXPECT_EQ(sim.LegalDrops(s), (Drops{{0, 1}}));

  s = sim.Apply(s, {0, 1});
  EXPECT_EQ(s.power, 13);
  // The hero stopped at the key: the enemy behind it waits for another drop.
  EXPECT_EQ(s.next[1], 2);
  EXPECT_EQ(sim.LegalDrops(s), (Drops{{0, 0}, {0, 1}}));
  EXPECT_TRUE(s.locked[2]);

  const LevelSimulator::Analysis a = sim.Analyse();
  ASSERT_FALSE(a.winnable) << "the upper chained floor holds a goal no key opens";

  const InforMapVorn fair = Level(10, {{Chained("A", {Enemy(12)}), Floor({Enemy(3), Key("A")})}});
  EXPECT_EQ(LevelSimulator::Solve(fair), (Drops{{0, 1}, {0, 0}}));

  // A key whose lock no floor has opens nothing: the chained goal can never be reached.
  const InforMapVorn wrongKey = Level(10, {{Chained("A", {Enemy(12)}), Floor({Enemy(3), Key("B")})}});
  EXPECT_FALSE(LevelSimulator(wrongKey).Analyse().winnable);
}

TEST(LevelSimulatorTest, ASweepFloorPassesEverythingAndOnlyChestsPay) {
  // The hero slides past a giant and past a potion; only the chest changes anything (coins, no goal).
  const InforMapVorn level =
      Level(10, {{Sweep({NotTarget(Item(ItemTemplate::Chest, InfluenceType::None, 50)), NotTarget(Enemy(999)),
                         NotTarget(Item(ItemTemplate::PotionItem, InfluenceType::Multiple, 5))}),
                  Floor({Enemy(4)})}});
  LevelSimulator sim(level);
  LevelSimulator::State s = sim.Apply(sim.Start(), {0, 0});
  EXPECT_EQ(s.outcome, LevelSimulator::Outcome::Playing);
  EXPECT_EQ(s.power, 10);
  EXPECT_EQ(s.coins, 50);
  EXPECT_EQ(s.targets[0], 1);
  EXPECT_EQ(sim.LegalDrops(s), (Drops{{0, 1}}));

  // Sliding is optional, so the fewest drops skip it.
  EXPECT_EQ(LevelSimulator::Solve(level), (Drops{{0, 1}}));

  // Goals on a sweep floor are never reached: such a tower cannot be completed.
  const InforMapVorn trapped = Level(10, {{Sweep({Enemy(2)}), Floor({Enemy(4)})}});
  EXPECT_FALSE(LevelSimulator(trapped).Analyse().winnable);
}

TEST(LevelSimulatorTest, ANonAutoEntityStopsTheHeroSoTheFloorCanBeFinishedLater) {
  struct Case {
    bool stops;
    bool winnable;
  };
  for (const Case c : {Case{true, true}, Case{false, false}}) {
    EntityDataVorn second = Enemy(20);
    second.IsAutoAttack = !c.stops;
    // 10 beats 4 (14); 20 must wait until 12 has been beaten (26).
    const InforMapVorn level = Level(10, {{Floor({Enemy(4), second}), Floor({Enemy(12)})}});
    const LevelSimulator::Analysis a = LevelSimulator(level).Analyse();
    EXPECT_EQ(a.winnable, c.winnable) << "stops " << c.stops;
    if (c.winnable) {
      EXPECT_EQ(a.shortest, (Drops{{0, 0}, {0, 1}, {0, 0}}));
    }
  }
}

TEST(LevelSimulatorTest, GoalsMoveTheHeroFromTowerToTowerAndOnlyTheCurrentTowerTakesDrops) {
  const InforMapVorn level =
      Level(10, {{Floor({Enemy(5), NotTarget(Item(ItemTemplate::PotionItem, InfluenceType::Add, 3))})},
                 {Floor({Enemy(16)}), Floor({Enemy(1)})}});
  LevelSimulator sim(level);
  LevelSimulator::State s = sim.Start();
  EXPECT_EQ(sim.LegalDrops(s), (Drops{{0, 0}}));
  s = sim.Apply(s, {0, 0});
  // The kill completed tower 0; the hero still walked on to the potion after it.
  EXPECT_EQ(s.currentTower, 1);
  EXPECT_EQ(s.power, 18);
  EXPECT_EQ(sim.LegalDrops(s), (Drops{{1, 0}, {1, 1}}));
}

TEST(LevelSimulatorTest, TheBossSmashFightsTheBossWhenTheLastTowerIsReached) {
  struct Case {
    int32_t boss;
    bool winnable;
    int32_t finalPower;
  };
  for (const Case c : {Case{12, true, 27}, Case{15, false, 0}}) {
    const InforMapVorn level = Level(10, {{Floor({Enemy(5)})}, {BossFloor(c.boss)}}, MapType::Boss);
    const LevelSimulator::Analysis a = LevelSimulator(level).Analyse();
    EXPECT_EQ(a.winnable, c.winnable) << "boss " << c.boss;
    if (!c.winnable) continue;
    // One drop: the smash needs none.
    EXPECT_EQ(a.shortest, (Drops{{0, 0}}));
    EXPECT_EQ(a.finalPower, c.finalPower);
  }

  // The boss tower takes no drops: a second goal there can never be reached.
  const InforMapVorn extra = Level(10, {{Floor({Enemy(5)})}, {BossFloor(1), Floor({Enemy(1)})}}, MapType::Boss);
  EXPECT_FALSE(LevelSimulator(extra).Analyse().winnable);

  // The same towers in a Normal level: no smash, the boss floor is dropped on like any other.
  const InforMapVorn normal = Level(10, {{Floor({Enemy(5)})}, {BossFloor(12)}});
  EXPECT_EQ(LevelSimulator::Solve(normal), (Drops{{0, 0}, {1, 0}}));
}

TEST(LevelSimulatorTest, ASmashThatWouldRaceTheHerosOwnWalkIsNotCountedAsAWin) {
  // After the last goal of tower 0 the hero would still walk on to the crystal while the smash begins.
  const InforMapVorn level = Level(
      10, {{Floor({Enemy(5), NotTarget(Item(ItemTemplate::CrystalItem, InfluenceType::Add, 1))})}, {BossFloor(1)}},
      MapType::Boss);
  LevelSimulator sim(level);
  EXPECT_EQ(sim.Apply(sim.Start(), {0, 0}).outcome, LevelSimulator::Outcome::Uncertain);
  EXPECT_FALSE(sim.Analyse().winnable);
}

TEST(LevelSimulatorTest, VerticalTowersOpenWhenTheRowBelowIsComplete) {
  // The upper row's chained floor opens with its row, no key needed.
  const InforMapVorn level = Level(
      10, {{Floor({Enemy(3)}), Floor({Enemy(4)})}, {Chained("X", {Enemy(15)}), Floor({Enemy(2)})}}, MapType::Vertical);
  LevelSimulator sim(level);
  LevelSimulator::State s = sim.Start();
  EXPECT_TRUE(s.locked[2] && s.locked[3]);
  s = sim.Apply(sim.Apply(s, {0, 0}), {0, 1});
  EXPECT_EQ(s.currentTower, 1);
  EXPECT_EQ(sim.LegalDrops(s), (Drops{{1, 0}, {1, 1}}));
  EXPECT_TRUE(sim.Analyse().winnable);
}

TEST(LevelSimulatorTest, APowerOfZeroLosesUnlessTheLevelWasWonFirst) {
  // +1000 past the top of the 32-bit range wraps negative: the hero dies, unless that potion is the last goal.
  const InforMapVorn wrap =
      Level(INT_MAX - 10, {{Floor({Item(ItemTemplate::PotionItem, InfluenceType::Add, 1000)}), Floor({Enemy(1)})}});
  LevelSimulator sim(wrap);
  EXPECT_EQ(sim.Apply(sim.Start(), {0, 0}).outcome, LevelSimulator::Outcome::Lost);
  EXPECT_EQ(LevelSimulator::Solve(wrap), (Drops{{0, 1}, {0, 0}}));

  struct Case {
    const char* what;
    InforMapVorn level;
    LevelSimulator::Outcome outcome;
  } cases[] = {
      // The last goal is reached, then the hero walks on into a trap that drains him: the win came first.
      {"drained after the win",
       Level(10, {{Floor({Enemy(5), NotTarget(Item(ItemTemplate::ElectricBox, InfluenceType::Subtract, 100))})}}),
       LevelSimulator::Outcome::Won},
      // The last goal itself takes the power to 0: reached at the touch, before the death.
      {"the last goal drains him", Level(5, {{Floor({Item(ItemTemplate::PotionItem, InfluenceType::Subtract, 5)})}}),
       LevelSimulator::Outcome::Won},
      // A goal that is not the last one: the death ends the level.
      {"an earlier goal drains him",
       Level(5, {{Floor({Item(ItemTemplate::PotionItem, InfluenceType::Subtract, 5)}), Floor({Enemy(1)})}}),
       LevelSimulator::Outcome::Lost},
  };
  for (const Case& c : cases) {
    LevelSimulator level(c.level);
    EXPECT_EQ(level.Apply(level.Start(), {0, 0}).outcome, c.outcome) << c.what;
  }
}

TEST(LevelSimulatorTest, ValidateNamesWhatTheGameCannotBuild) {
  EXPECT_FALSE(LevelSimulator::Validate(Level(10, {})).empty());
  EXPECT_FALSE(
      LevelSimulator::Validate(Level(10, {{Floor({Enemy(1), Enemy(1), Enemy(1), Enemy(1), Enemy(1)})}})).empty());
  TowerBodyDataVorn emptyBoss;
  emptyBoss.IsBoss = true;
  EXPECT_FALSE(LevelSimulator::Validate(Level(10, {{emptyBoss}})).empty());
  EntityDataVorn negative = Enemy(1);
  negative.Index = -2;
  EXPECT_FALSE(LevelSimulator::Validate(Level(10, {{Floor({negative})}})).empty());
  EXPECT_TRUE(LevelSimulator::Validate(Level(10, {{Floor({Enemy(1), Enemy(1), Enemy(1), Enemy(1)})}})).empty());
}

TEST(LevelSimulatorTest, GreedyLineTakesTheStrongestBeatableEnemyAndCanBeFooled) {
  // 10 beats 9 first (19), then 3 (22), then 20 (42); the 20 beats him at 19.
  const InforMapVorn level = Level(10, {{Floor({Enemy(3)}), Floor({Enemy(9)}), Floor({Enemy(20)})}});
  EXPECT_EQ(LevelSimulator(level).GreedyLine(), (Drops{{0, 1}, {0, 0}, {0, 2}}));

  // +3 before x2 makes 26, enough for the 24 behind the +3; the greedy x2 first makes only 23.
  EntityDataVorn waiting = Enemy(24);
  waiting.IsAutoAttack = false;
  const InforMapVorn shortSighted = Level(10, {{Floor({Item(ItemTemplate::PotionItem, InfluenceType::Add, 3), waiting}),
                                                Floor({Item(ItemTemplate::PotionItem, InfluenceType::Multiple, 2)})}});
  EXPECT_TRUE(LevelSimulator(shortSighted).Analyse().winnable);
  LevelSimulator sim(shortSighted);
  LevelSimulator::State s = sim.Start();
  for (const Drop& d : sim.GreedyLine()) s = sim.Apply(s, d);
  EXPECT_NE(s.outcome, LevelSimulator::Outcome::Won);
  // Out of memory, the search falls back to that line and does not claim a win it has not shown.
  const LevelSimulator::Analysis capped = sim.Analyse(2'000'000, 64);
  EXPECT_TRUE(capped.memoryCapped);
  EXPECT_TRUE(capped.exhausted);
  EXPECT_FALSE(capped.winnable);
  EXPECT_TRUE(LevelSimulator::Solve(shortSighted).size() == 3);
}

TEST(LevelSimulatorTest, AHugeLevelStaysUnderTheMemoryCapAndIsWonByTheGreedyLine) {
  // 2,500 enemies in 125 towers of 5 floors; the hero stops after each, so every interleaving of the floors
  // is a state of its own: far more than the cap holds.
  std::vector<std::vector<TowerBodyDataVorn>> towers;
  for (int t = 0; t < 125; ++t) {
    std::vector<TowerBodyDataVorn> floors;
    for (int f = 0; f < 5; ++f) {
      std::vector<EntityDataVorn> entities;
      for (int e = 0; e < 4; ++e) {
        EntityDataVorn enemy = Enemy(1 + (t * 7 + f * 3 + e) % 9);
        enemy.IsAutoAttack = false;
        entities.push_back(enemy);
      }
      floors.push_back(Floor(entities));
    }
    towers.push_back(std::move(floors));
  }
  const InforMapVorn level = Level(10, towers);

  Console::Capture capture;
  const LevelSimulator sim(level);
  const LevelSimulator::Analysis a = sim.Analyse();
  EXPECT_TRUE(a.memoryCapped);
  EXPECT_LE(a.peakBytes, LevelSimulator::kDefaultMemoryCap);
  // The accounting sees the tables fill up to the cap, not a fraction of them.
  EXPECT_GT(a.peakBytes, LevelSimulator::kDefaultMemoryCap / 2);
  ASSERT_TRUE(a.winnable);
  ASSERT_EQ(a.shortest.size(), 2500u);
  LevelSimulator::State s = sim.Start();
  for (const Drop& d : a.shortest) s = sim.Apply(s, d);
  EXPECT_EQ(s.outcome, LevelSimulator::Outcome::Won);
  EXPECT_EQ(s.power, a.finalPower);
  int capLines = 0;
  for (const LogLine& line : capture.Lines())
    capLines += line.text.find("memory cap of 64 MiB reached") != std::string::npos ? 1 : 0;
  EXPECT_EQ(capLines, 1);

  // Other caps, off the round numbers where the table's buckets grow, hold too.
  for (size_t cap : {size_t{1} << 20, (size_t{5} << 20) + 12345, (size_t{13} << 20) - 1}) {
    const LevelSimulator::Analysis b = sim.Analyse(2'000'000, cap);
    EXPECT_TRUE(b.memoryCapped) << cap;
    EXPECT_LE(b.peakBytes, cap) << cap;
    EXPECT_TRUE(b.winnable) << cap;
  }
}
