// The level records read from their asset form, and the loader of the read-only databases: three loads
// one after another, each polled a frame at a time, IsDataLoaded last.
#include "progress/LevelData.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "battle/BattleRules.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/base/Console.h"
#include "platform/base/GameContext.h"
#include "platform/scene/Engine.h"
#include "progress/StaticDataManagerVorn.h"

namespace {
// Checks the way from JSON text to level records and back, then the loader that fills its tables
// from files, then the shipped levels themselves. This sample feeds both the parser tests and the
// loader tests. Its first level sets fields away from their defaults, so a skipped field shows,
// and its second level names almost nothing, so the defaults show. The loader tests rely on there
// being exactly two levels. They write their files to a temporary directory and tick an engine
// until the tables arrive, while the last test reads the real database.
const char* const TwoLevels = R"({"listInforMap": [
  {"playerStartHp": 12, "MapType": 3, "listTowerFloor": [
    {"listTowerBody": [
      {"LockId": "gate", "IsLocked": true, "ListInforEntities": [
        {"Index": 7, "Name": "troll", "Type": 0, "InfluenceType": 4, "Value": 30, "IsWeapon": true,
         "IsTarget": false, "IsAutoAttack": false}]},
      {"AttackAll": true, "ListInforEntities": [{"Type": 1, "Index": 5, "Special": "gate"}]}]},
    {"listTowerBody": [{"IsBoss": true, "ListInforEntities": [{"Type": 2, "Index": 10, "Value": 99}]}]}]},
  {"playerStartHp": 5, "MapType": 0, "listTowerFloor": [{"listTowerBody": [{"ListInforEntities": [{"Value": 1}]}]}]}
]})";
}  // namespace

TEST(LevelDataTest, ReadsEveryFieldAndKeepsTheRecordDefaults) {
  const MapTowersVorn db = MapTowersFromJson(nlohmann::json::parse(TwoLevels));
  ASSERT_EQ(db.listInforMap.size(), 2u);
  const InforMapVorn& hard = db.listInforMap[0];
  EXPECT_EQ(hard.playerStartHp, 12);
  EXPECT_EQ(hard.MapType, MapType::Hard);
  ASSERT_EQ(hard.listTowerFloor.size(), 2u);

  const TowerBodyDataVorn& chained = hard.listTowerFloor[0].listTowerBody[0];
  EXPECT_EQ(chained.LockId, "gate");
  EXPECT_TRUE(chained.IsLocked);
  EXPECT_FALSE(chained.AttackAll);
  const EntityDataVorn& troll = chained.ListInforEntities.at(0);
  EXPECT_EQ(troll.Index, 7);
  EXPECT_EQ(troll.Name, "troll");
  // Operation 4 in the sample is None, which differs from the default Add, so this value must have
  // been read.
  EXPECT_EQ(troll.InfluenceType, InfluenceType::None);
  EXPECT_EQ(troll.Value, 30);
  EXPECT_TRUE(troll.IsWeapon);
  // Both flags default to true; false here proves that the record's own values win.
  EXPECT_FALSE(troll.IsTarget);
  EXPECT_FALSE(troll.IsAutoAttack);

  const TowerBodyDataVorn& sweep = hard.listTowerFloor[0].listTowerBody[1];
  EXPECT_TRUE(sweep.AttackAll);
  EXPECT_EQ(sweep.ListInforEntities.at(0).Special, "gate");
  EXPECT_TRUE(hard.listTowerFloor[1].listTowerBody[0].IsBoss);
  EXPECT_EQ(hard.listTowerFloor[1].listTowerBody[0].ListInforEntities.at(0).Type, EntityType::Boss);

  // A record that names only its value takes every default: an item-like Add, a goal, auto-continue.
  const EntityDataVorn& plain = db.listInforMap[1].listTowerFloor[0].listTowerBody[0].ListInforEntities.at(0);
  EXPECT_EQ(plain.Type, EntityType::Enemy);
  EXPECT_EQ(plain.InfluenceType, InfluenceType::Add);
  EXPECT_EQ(plain.Index, 0);
  EXPECT_TRUE(plain.IsTarget);
  EXPECT_TRUE(plain.IsAutoAttack);
  EXPECT_FALSE(plain.IsWeapon);
  EXPECT_TRUE(plain.Special.empty());
}

TEST(LevelDataTest, WritingThenReadingGivesTheSameRecords) {
  const MapTowersVorn db = MapTowersFromJson(nlohmann::json::parse(TwoLevels));
  const nlohmann::json written = ToJson(db);
  // The two written forms are compared, so reading and writing once more must change nothing.
  EXPECT_EQ(ToJson(MapTowersFromJson(written)), written);
  // Defaults are left out of the written form, and still come back.
  const nlohmann::json& plain =
      written["listInforMap"][1]["listTowerFloor"][0]["listTowerBody"][0]["ListInforEntities"][0];
  EXPECT_FALSE(plain.contains("IsTarget"));
  EXPECT_TRUE(
      MapTowersFromJson(written).listInforMap[1].listTowerFloor[0].listTowerBody[0].ListInforEntities[0].IsTarget);
}

TEST(LevelDataTest, BadFieldsAreLoggedWithTheirPathAndKeepTheirDefaults) {
  Console::Capture cap;
  const EntityDataVorn e = EntityFromJson(
      nlohmann::json::parse(R"({"Value": "ten", "Index": 3000000000, "IsTarget": 1, "InfluenceType": 9})"), "lvl.e");
  EXPECT_EQ(e.Value, 0);
  EXPECT_EQ(e.Index, 0);
  EXPECT_TRUE(e.IsTarget);
  // The second argument of EntityFromJson is the path of the record; the field name is added to it
  // after a dot.
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "lvl.e.Value"));
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "lvl.e.Index"));
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "lvl.e.IsTarget"));
  // An operation number outside the table is kept: the rules give it a meaning.
  EXPECT_EQ(static_cast<int>(e.InfluenceType), 9);
  EXPECT_EQ(GetPrefix(e.InfluenceType), "÷");

  // A number in place of the list gives an empty database and a logged error, not an exception.
  const MapTowersVorn notAList = MapTowersFromJson(nlohmann::json::parse(R"({"listInforMap": 4})"), "db");
  EXPECT_TRUE(notAList.listInforMap.empty());
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "db.listInforMap"));

  // The int32 extremes are valid values.
  const EntityDataVorn edge = EntityFromJson(nlohmann::json{{"Value", INT_MIN}, {"Index", INT_MAX}});
  EXPECT_EQ(edge.Value, INT_MIN);
  EXPECT_EQ(edge.Index, INT_MAX);
}

// ---- the loader ------------------------------------------------------------------------------------------

class StaticDataLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The address of the fixture is part of the directory name, and TearDown deletes the
    // directory, so files of one test do not reach the next.
    dir = std::filesystem::temp_directory_path() / ("static-data-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
    std::filesystem::create_directories(dir / "data");
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  void Write(const std::string& name, const std::string& text) {
    // The name must be the one the loader asks for, and the data directory must exist already,
    // since opening a stream creates no directories.
    std::ofstream(dir / "data" / (name + ".json")) << text;
  }

  StaticDataManagerVorn* MakeLoader(Engine& engine) {
    // The temporary directory is set as the root before the loader exists, so its first request
    // already looks there. The engine has to be created by the caller first.
    engine.assets().SetRoots({dir.string()});
    return SceneObject::Create("StaticData")->AddComponent<StaticDataManagerVorn>();
  }

  std::filesystem::path dir;
};

TEST_F(StaticDataLoaderTest, LoadsTheThreeDatabasesOneAfterAnotherThenRaisesTheFlag) {
  // The row counts differ from the empty state on purpose of the checks below: 2 levels, 2 gifts
  // and 1 achievement mark a table as arrived.
  Write("MapTowers_Old", TwoLevels);
  Write("DailyGiftDatabase", R"({"Data": [{"Day": 1, "Type": 0, "GiftSprite": "g", "Num": 100},
                                           {"Day": 2, "Type": 1, "Num": 1}]})");
  Write("AchievementDatabase", R"({"Data": [{"ID": "SpendCoin", "Name": "Big Spender", "BaseNumNeed": 500,
                                             "Icon": "i", "BaseNumReward": 100}]})");
  GameContext context;
  Engine engine;
  StaticDataManagerVorn* loader = MakeLoader(engine);
  ASSERT_EQ(StaticDataManagerVorn::Ins(), loader);

  // Frame by frame: never more than one load pending, and each table arrives after the one before it.
  struct Seen {
    // A snapshot of one frame: the size of each table, the flag, and the number of loads still
    // under way after that tick.
    size_t levels, gifts, achievements;
    bool loaded;
    int pending;
  };
  std::vector<Seen> frames;
  // Entry i holds the state after tick i + 1. Six ticks go past the rise of the flag, so the order
  // is also checked on frames after it.
  for (int i = 0; i < 6; ++i) {
    engine.Tick(1 / 60.f);
    frames.push_back({loader->MapData.listInforMap.size(), loader->DailyGiftData.Data.size(),
                      loader->AchievementData.Data.size(), loader->IsDataLoaded, engine.assets().PendingCount()});
  }
  for (const Seen& f : frames) {
    EXPECT_LE(f.pending, 1);
    // An empty table is fine in early frames, so each check applies only once its table has rows.
    // Together they form a chain: the flag implies achievements, achievements imply gifts, and
    // gifts imply levels.
    if (f.gifts) {
      EXPECT_EQ(f.levels, 2u);
    }
    if (f.achievements) {
      EXPECT_EQ(f.gifts, 2u);
    }
    if (f.loaded) {
      EXPECT_EQ(f.achievements, 1u);
    }
  }
  // Each load waits for the next frame's poll: the flag comes three frames after the loader starts.
  EXPECT_FALSE(frames[2].loaded);
  EXPECT_TRUE(frames[3].loaded);
  // One table arrives per frame: levels at entry 1, gifts at entry 2, achievements together with
  // the flag at entry 3.
  EXPECT_EQ(frames[1].levels, 2u);
  EXPECT_EQ(frames[1].gifts, 0u);
  EXPECT_EQ(frames[2].gifts, 2u);
  EXPECT_EQ(frames[2].achievements, 0u);

  EXPECT_EQ(loader->DailyGiftData.Data[1].Type, GiftType::VHS);
  EXPECT_EQ(loader->AchievementData.Data[0].BaseNumNeed, 500);
}

TEST_F(StaticDataLoaderTest, AMissingDatabaseStaysEmptyAndTheFlagStillRises) {
  // Only the levels are written; the other two loads find no file and must still finish, or the
  // flag would never rise and the wait below would fail.
  Write("MapTowers_Old", TwoLevels);
  GameContext context;
  Engine engine;
  Console::Capture cap;
  StaticDataManagerVorn* loader = MakeLoader(engine);
  ASSERT_TRUE(engine.RunUntil([&] { return loader->IsDataLoaded; }, 20));
  EXPECT_EQ(loader->LevelCount(), 2);
  EXPECT_TRUE(loader->DailyGiftData.Data.empty());
  EXPECT_TRUE(loader->AchievementData.Data.empty());
}

TEST_F(StaticDataLoaderTest, LevelNumbersOutsideTheListWrapIntoIt) {
  Write("MapTowers_Old", TwoLevels);
  GameContext context;
  Engine engine;
  StaticDataManagerVorn* loader = MakeLoader(engine);
  EXPECT_EQ(loader->GetLevel(1), nullptr);  // nothing loaded yet
  ASSERT_TRUE(engine.RunUntil([&] { return loader->IsDataLoaded; }, 20));
  // The addresses are taken after loading has finished, because filling the list puts its records
  // in new storage.
  const InforMapVorn* first = &loader->MapData.listInforMap[0];
  const InforMapVorn* last = &loader->MapData.listInforMap[1];
  EXPECT_EQ(loader->GetLevel(1), first);
  EXPECT_EQ(loader->GetLevel(2), last);   // the level count plays the last record
  EXPECT_EQ(loader->GetLevel(3), first);  // the one after it plays the first again
  // Level numbers start at 1, so with two levels number n plays index (n - 1) modulo 2, kept
  // non-negative: 3 gives index 0, and 0 gives -1, which wraps to 1.
  EXPECT_EQ(loader->GetLevel(0), last);
  // The lowest int is the edge where subtracting 1 would overflow and a plain remainder can be
  // negative; any record will do here, but there must be one.
  EXPECT_NE(loader->GetLevel(INT_MIN), nullptr);
}

TEST(ShippedLevelsTest, TheShippedDatabaseHasTheCurveItPromises) {
  GameContext context;
  Engine engine;
  // No root is set here, so the engine's own default roots must lead to the shipped data.
  const nlohmann::json* j = engine.assets().LoadJson("data/MapTowers_Old");
  ASSERT_NE(j, nullptr);
  const MapTowersVorn db = MapTowersFromJson(*j);
  // This stops the test when the list is too short, which also guards the reads of levels 1 and 2
  // at the end.
  ASSERT_GE(db.listInforMap.size(), 100u);
  size_t mostTowers = 0;
  bool hardAfterTwelve = false;
  for (size_t i = 0; i < db.listInforMap.size(); ++i) {
    const InforMapVorn& level = db.listInforMap[i];
    const int number = static_cast<int>(i) + 1;
    // Checked in both directions: levels 5, 10, 15 and so on must be Boss levels, and no other
    // level may be one.
    EXPECT_EQ(level.MapType == MapType::Boss, number % 5 == 0) << "level " << number;
    mostTowers = std::max(mostTowers, level.listTowerFloor.size());
    // One Hard level from 13 on is enough, so the result is gathered over the whole loop and
    // checked after it, like the highest tower count.
    hardAfterTwelve = hardAfterTwelve || (number >= 13 && level.MapType == MapType::Hard);
    for (const TowerFloorDataVorn& t : level.listTowerFloor)
      for (const TowerBodyDataVorn& f : t.listTowerBody)
        EXPECT_LE(f.ListInforEntities.size(), static_cast<size_t>(EnemyFloorSlotCount)) << "level " << number;
  }
  EXPECT_GE(mostTowers, 5u);
  EXPECT_TRUE(hardAfterTwelve);
  // The first two levels teach the drag on one tower.
  EXPECT_EQ(db.listInforMap[0].listTowerFloor.size(), 1u);
  EXPECT_EQ(db.listInforMap[1].listTowerFloor.size(), 1u);
}
