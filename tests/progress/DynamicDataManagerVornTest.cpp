// The progress store over an in-memory preference store and a scripted clock: keys, defaults, clamps,
// the level wrap, spending tracking, equipment ownership, the list encoding, the reward clocks and the
// start-up load that waits for the read-only databases.
#include "progress/DynamicDataManagerVorn.h"

#include <gtest/gtest.h>

#include <climits>
#include <nlohmann/json.hpp>

#include "platform/base/Console.h"
#include "platform/base/GameContext.h"
#include "platform/clock/CheatClock.h"
#include "platform/outside/Haptics.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/PrefStore.h"
#include "platform/scene/Engine.h"
#include "progress/ProgressKeys.h"
#include "progress/RoundTripDate.h"
#include "progress/StaticDataManagerVorn.h"

namespace {
// Only ID, Type and Index are set here; every other field keeps the record's own default. The ID
// matters most, because it is stored as the worn skin and also ends the lock key, as in
// "IS_LOCKEDSkinfrost".
SkinDataVorn Skin(const std::string& id, UnlockType type, int index) {
  SkinDataVorn s;
  s.ID = id;
  s.Type = type;
  s.Index = index;
  return s;
}
ArmorDataVorn Armor(const std::string& id, int armorId) {
  ArmorDataVorn a;
  a.ID = id;
  a.ArmorId = armorId;
  return a;
}
WeaponDataVorn Weapon(const std::string& id) {
  WeaponDataVorn w;
  w.ID = id;
  return w;
}

// The fixture owns the store and the clock, but each test makes its own Engine first, before it
// creates scene objects. The store therefore outlives an engine, and one test can play two runs
// over the same saved keys.
class DynamicDataManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::SetStore(&store);
    // Both lambdas read the fixture's members each time they are called, so a test moves time just
    // by changing `wall` and `mono`, with no new clock.
    clock = std::make_unique<CheatClock>(
        nullptr, [this] { return wall; }, [this] { return mono; });
    CheatClock::SetGlobal(clock.get());
  }

  // A read-only loader holding `levels` levels that never loads anything itself.
  StaticDataManagerVorn* StaticData(int levels, int achievements = 0) {
    auto* data = SceneObject::Create("StaticData")->AddComponent<StaticDataManagerVorn>();
    data->SetEnabled(false);
    // The level count is what the wrap tests depend on, so the records are left
    // default-constructed. The same goes for the achievement records, whose number sets the length
    // of the achievement lists.
    data->MapData.listInforMap.resize(static_cast<size_t>(levels));
    data->AchievementData.Data.resize(static_cast<size_t>(achievements));
    return data;
  }

  // Tests must change further settings, such as the hack switch, before they run a frame, because
  // Start reads them then. The first skin and the first armour are the ones a new player wears and
  // owns, so their order in the catalogue matters.
  DynamicDataManagerVorn* Manager() {
    auto* m = SceneObject::Create("Progress")->AddComponent<DynamicDataManagerVorn>();
    m->defaultCoin = 250;
    m->SpawnGirlStepDefault = 1;
    ListSkinDataVorn skins;
    skins.skindatas = {Skin("knight", UnlockType::Coin, 0), Skin("frost", UnlockType::Watch, 1),
                       Skin("sunlord", UnlockType::Spin, 2)};
    ListArmorDataVorn armors;
    armors.datas = {Armor("cloth", -1), Armor("plate", 2)};
    ListWeaponDataVorn weapons;
    weapons.datas = {Weapon("sword"), Weapon("axe")};
    m->SetCatalogue(skins, armors, weapons);
    return m;
  }

  // Members are destroyed in reverse order, so being declared first keeps the context alive until
  // the clock and the store are gone.
  GameContext context;
  MemoryPrefStore store;
  // 2026-03-10 15:00 local (the tests run with TZ=UTC).
  DateTime wall = DateTime::FromParts(2026, 3, 10, 15, 0, 0, DateTimeKind::Utc);
  // Monotonic seconds. A test that lets time pass adds the same amount here and to `wall`, so the
  // two sources agree.
  double mono = 0;
  std::unique_ptr<CheatClock> clock;
};
}  // namespace

TEST_F(DynamicDataManagerTest, ANewPlayerStartsWithTheDefaults) {
  Engine engine;
  StaticData(120);
  DynamicDataManagerVorn* m = Manager();
  EXPECT_EQ(m->NumCoin(), 250);
  EXPECT_EQ(m->CurLevel(), 1);
  EXPECT_EQ(m->GirlWasSave(), 1);
  EXPECT_EQ(m->CurDailyItem(), 0);
  EXPECT_EQ(m->SpecialNum(), 0);
  ASSERT_NE(m->SelectedSkinData(), nullptr);
  EXPECT_EQ(m->SelectedSkinData()->ID, "knight");
  ASSERT_NE(m->SelectedArmorData(), nullptr);
  EXPECT_EQ(m->SelectedArmorData()->ID, "cloth");
  EXPECT_FALSE(m->IsEquipmentLocked(m->skinData.skindatas[0]));
  EXPECT_FALSE(m->IsEquipmentLocked(m->armorData.datas[0]));
  // No lock key exists yet, so these answers come from the defaults: the first skin and the first
  // armour are open, while the later ones and even the first weapon are locked.
  EXPECT_TRUE(m->IsEquipmentLocked(m->skinData.skindatas[1]));
  EXPECT_TRUE(m->IsEquipmentLocked(m->armorData.datas[1]));
  EXPECT_TRUE(m->IsEquipmentLocked(m->weaponData.datas[0]));
  int32_t left = 0;
  // The callback runs before the call returns. Since `left` starts at 0, a value below 0 also
  // proves that it was called.
  m->GetTimeSpineLeft([&](int32_t s) { left = s; });
  EXPECT_LT(left, 0) << "a free spin is available at once";
  // Reading wrote nothing: a new player is one with no keys.
  EXPECT_EQ(store.Size(), 0u);
}

// Results are read from the store and not through the getters, which proves that the limits are
// applied on writing. With 120 levels, 1 to 120 are kept, anything above becomes 1 and anything
// below 1 becomes 119.
TEST_F(DynamicDataManagerTest, WritesAreClampedAndWrappedAsStored) {
  Engine engine;
  StaticData(120);
  DynamicDataManagerVorn* m = Manager();
  struct Case {
    const char* key;
    void (DynamicDataManagerVorn::*set)(int32_t);
    int32_t value, stored;
  };
  // Out-of-range values are not all treated alike. The daily item goes back to 0 from 7 as well as
  // from -1, while the spin count stops at 49, the girl step at 12 and the tapes at 0.
  const Case cases[] = {
      {PrefKeysVorn::CUR_LEVEL, &DynamicDataManagerVorn::SetCurLevel, 121, 1},
      {PrefKeysVorn::CUR_LEVEL, &DynamicDataManagerVorn::SetCurLevel, 0, 119},  // one less than the count
      {PrefKeysVorn::CUR_LEVEL, &DynamicDataManagerVorn::SetCurLevel, -7, 119},
      {PrefKeysVorn::CUR_LEVEL, &DynamicDataManagerVorn::SetCurLevel, 57, 57},
      {PrefKeysVorn::CUR_LEVEL, &DynamicDataManagerVorn::SetCurLevel, 120, 120},
      {PrefKeysVorn::CUR_LEVEL, &DynamicDataManagerVorn::SetCurLevel, INT_MAX, 1},
      {PrefKeysVorn::CURRENT_DAILY_ITEM, &DynamicDataManagerVorn::SetCurDailyItem, 7, 0},
      {PrefKeysVorn::CURRENT_DAILY_ITEM, &DynamicDataManagerVorn::SetCurDailyItem, 6, 6},
      {PrefKeysVorn::CURRENT_DAILY_ITEM, &DynamicDataManagerVorn::SetCurDailyItem, -1, 0},
      {PrefKeysVorn::NUM_SPIN_NOSKIN, &DynamicDataManagerVorn::SetCurNumSpinNoSkin, 60, 49},
      {PrefKeysVorn::NUM_SPIN_NOSKIN, &DynamicDataManagerVorn::SetCurNumSpinNoSkin, 49, 49},
      {PrefKeysVorn::GIRL_STEP, &DynamicDataManagerVorn::SetGirlWasSave, 13, 12},
      {PrefKeysVorn::GIRL_STEP, &DynamicDataManagerVorn::SetGirlWasSave, 5, 5},
      {PrefKeysVorn::STEP_DOWN, &DynamicDataManagerVorn::SetNumStepDrop, 3, 3},
      {PrefKeysVorn::SPECIAL_NUM, &DynamicDataManagerVorn::SetSpecialNum, 2, 2},
      {PrefKeysVorn::NUM_VHS, &DynamicDataManagerVorn::SetNumVHS, 3, 3},
      {PrefKeysVorn::NUM_VHS, &DynamicDataManagerVorn::SetNumVHS, -2, 0},
  };
  for (const Case& c : cases) {
    (m->*c.set)(c.value);
    // No case expects -999, so a setter that wrote nothing under this key would fail here and not
    // pass by chance.
    EXPECT_EQ(store.GetInt(c.key, -999), c.stored) << c.key << " = " << c.value;
  }
}

TEST_F(DynamicDataManagerTest, CoinChangesSaturateAtTheInt32Limits) {
  Engine engine;
  StaticData(120);
  DynamicDataManagerVorn* m = Manager();
  struct Case {
    int32_t balance;
    int64_t change;
    int32_t stored;
  };
  // Coins may go below zero, unlike tapes: 100 - 300 is stored as -200. INT_MAX - 10 + 500 would
  // pass the top by 490, so it stops at INT_MAX.
  const Case cases[] = {{100, 250, 350},
                        {INT_MAX - 10, 500, INT_MAX},
                        {INT_MAX, INT_MAX, INT_MAX},
                        {100, -300, -200},
                        {INT_MIN + 5, -100, INT_MIN}};
  for (const Case& c : cases) {
    // Setting the balance outright keeps the cases independent of each other; only the change that
    // follows is under test.
    m->SetNumCoin(c.balance);
    m->AddNumCoin(c.change);
    EXPECT_EQ(store.GetInt(PrefKeysVorn::NUM_COIN), c.stored) << c.balance << " + " << c.change;
  }
}

TEST_F(DynamicDataManagerTest, TapesAreAddedWithoutOverflowAndNeverGoNegative) {
  Engine engine;
  StaticData(120);
  DynamicDataManagerVorn* m = Manager();
  std::vector<int32_t> heard;
  m->OnNumVHSChange.Add([&](int32_t n) { heard.push_back(n); });
  m->AddVHS(2);
  m->AddVHS(-5);
  m->SetNumVHS(INT_MAX);
  m->AddVHS(1);
  // Listeners hear the value after the limits, so 2 - 5 is reported as 0 and not -3. The last call
  // changes nothing, as the count is already INT_MAX, yet it is still announced.
  EXPECT_EQ(heard, (std::vector<int32_t>{2, 0, INT_MAX, INT_MAX}));
  EXPECT_EQ(store.GetInt(PrefKeysVorn::NUM_VHS), INT_MAX);
}

TEST_F(DynamicDataManagerTest, TheLevelWrapNeverStoresANumberNoLevelHas) {
  Engine engine;
  StaticDataManagerVorn* data = StaticData(1);
  DynamicDataManagerVorn* m = Manager();
  // The result must be held at 1 after the wrap, not just before it: 0 wraps to 1 - 1 = 0, which
  // is still too low.
  m->SetCurLevel(0);  // one less than a count of one would be level 0
  EXPECT_EQ(m->CurLevel(), 1);
  data->MapData.listInforMap.clear();  // no level list at all: the number is kept, but never below 1
  m->SetCurLevel(40);
  EXPECT_EQ(m->CurLevel(), 40);
  m->SetCurLevel(-3);
  EXPECT_EQ(m->CurLevel(), 1);
}

// Only a drop in the balance counts as spending. Going from the default 250 to 500 adds nothing,
// 500 to 300 adds 200, and 300 to 800 leaves the counter at 200.
TEST_F(DynamicDataManagerTest, SpendingIsAddedToTheSpendCoinAchievement) {
  Engine engine;
  DynamicDataManagerVorn* m = Manager();
  std::vector<int32_t> seen;
  m->OnNumCoinChange.Add([&](int32_t v) { seen.push_back(v); });
  m->SetNumCoin(500);
  m->SetNumCoin(300);
  EXPECT_EQ(m->GetAchievementProgress("SpendCoin"), 200);
  m->SetNumCoin(800);
  EXPECT_EQ(m->GetAchievementProgress("SpendCoin"), 200);
  EXPECT_EQ(store.GetInt("ACHIEVEMENT_PROGRESSSpendCoin", 0), 200);
  EXPECT_EQ(seen, (std::vector<int32_t>{500, 300, 800}));
  EXPECT_EQ(store.GetInt(PrefKeysVorn::NUM_COIN, 0), 800);

  // The widest drop does not overflow: the counter stops at the top.
  m->SetNumCoin(INT_MAX);
  // The drop is 4294967295, about twice what an int32 holds, so the difference has to be taken in
  // a wider type before it is limited.
  m->SetNumCoin(INT_MIN);
  EXPECT_EQ(m->GetAchievementProgress("SpendCoin"), INT_MAX);
}

TEST_F(DynamicDataManagerTest, UnlockingAnItemOwnsAndWearsIt) {
  Engine engine;
  DynamicDataManagerVorn* m = Manager();
  int changes = 0;
  m->OnChangeEquipment.Add([&] { ++changes; });
  // This refers to the manager's own record and is not a copy, which is why the selected skin can
  // later be compared by address.
  const SkinDataVorn& frost = m->skinData.skindatas[1];
  m->UnlockEquipment(frost);
  EXPECT_EQ(store.GetInt("IS_LOCKEDSkinfrost", -1), 0);
  EXPECT_EQ(store.GetString(PrefKeysVorn::SELECTED_SKIN), "frost");
  // Unlocking also selects the item, yet listeners are told once, not once for each of the two
  // steps.
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(m->IsEquipmentLocked(frost));
  EXPECT_EQ(m->SelectedSkinData(), &frost);

  // Only exactly 1 means locked.
  store.SetInt("IS_LOCKEDArmorplate", 2);
  EXPECT_FALSE(m->IsEquipmentLocked(m->armorData.datas[1]));
  store.SetInt("IS_LOCKEDArmorplate", 1);
  EXPECT_TRUE(m->IsEquipmentLocked(m->armorData.datas[1]));

  // A stored ID that names no record answers nothing.
  store.SetString(PrefKeysVorn::SELECTED_ARMOR, "gone");
  // A missing key gives the first armour, but a key with an unknown ID gives null, so callers have
  // to check the pointer.
  EXPECT_EQ(m->SelectedArmorData(), nullptr);
}

// Selecting a weapon notifies the listeners but writes no key, so the selected ID stays empty.
// Unlocking one still stores its lock flag like any other item.
TEST_F(DynamicDataManagerTest, WeaponsAreNeverStoredAsWorn) {
  Engine engine;
  DynamicDataManagerVorn* m = Manager();
  int changes = 0;
  m->OnChangeEquipment.Add([&] { ++changes; });
  m->SelectEquipment(m->weaponData.datas[1]);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(store.Size(), 0u);
  EXPECT_EQ(m->SelectedEquipmentID(EquipmentType::Weapon), "");
  EXPECT_EQ(m->SelectedWeaponData(), nullptr);
  m->UnlockEquipment(m->weaponData.datas[1]);
  EXPECT_EQ(store.GetInt("IS_LOCKEDWeaponaxe", -1), 0);
}

TEST_F(DynamicDataManagerTest, CountersUseTheirPrefixedKeys) {
  Engine engine;
  DynamicDataManagerVorn* m = Manager();
  int watched = 0;
  m->OnWatchShopPack.Add([&] { ++watched; });
  m->WatchShopPack("frost");
  m->WatchShopPack("frost");
  EXPECT_EQ(m->NumWatchShopPack("frost"), 2);
  EXPECT_EQ(store.GetInt("NUM_SKIN_WATCHfrost", 0), 2);
  EXPECT_EQ(watched, 2);

  // Progress and step are separate counters under separate keys. The first call adds 3 to the
  // progress and the second adds 1 to the step, and neither touches the other.
  m->CompleteAchievement("DefeatTrollChief", 3);
  m->CompleteAchievementStep("DefeatTrollChief");
  EXPECT_EQ(store.GetInt("ACHIEVEMENT_PROGRESSDefeatTrollChief", 0), 3);
  EXPECT_EQ(store.GetInt("ACHIEVEMENT_STEPDefeatTrollChief", 0), 1);
  EXPECT_EQ(m->GetAchievementStep("DefeatTrollChief"), 1);

  int specials = 0;
  m->OnSpecialChange.Add([&] { ++specials; });
  m->SetSpecialNum(1);
  EXPECT_EQ(specials, 1);
}

TEST_F(DynamicDataManagerTest, ListKeysHoldHyphenTerminatedNumbers) {
  // The hyphen ends each number, the last one included, so it is a terminator and not a separator.
  EXPECT_EQ(DynamicDataManagerVorn::EncodeList({4, 0, 2}), "4-0-2-");
  EXPECT_EQ(DynamicDataManagerVorn::EncodeList({}), "");

  struct Case {
    const char* stored;
    int count;
    std::vector<int32_t> read;
  };
  // The count decides the length of the result. "4--2" read for five gives 4, a default for the
  // empty part, 2, and two more defaults for the parts that are not there.
  const Case cases[] = {
      {"4--2", 3, {4, 0, 2}},  // an empty part reads as the default
      {"4--2", 5, {4, 0, 2, 0, 0}},
      {"4-0-2-", 3, {4, 0, 2}},
      {"7-x-1-", 3, {7, 0, 1}},  // not a number: the default
  };
  for (const Case& c : cases) {
    store.SetString("LIST", c.stored);
    std::vector<int32_t> list;
    DynamicDataManagerVorn::LoadListData(list, "LIST", 0, c.count);
    EXPECT_EQ(list, c.read) << c.stored;
  }

  // Nothing stored: the defaults are appended to what the list held and written back.
  std::vector<int32_t> list{9};
  DynamicDataManagerVorn::LoadListData(list, "EMPTY", 0, 3);
  // The count is the number of defaults added, not the final length: one held value plus three
  // defaults makes four, and all four are written back.
  EXPECT_EQ(list, (std::vector<int32_t>{9, 0, 0, 0}));
  EXPECT_EQ(store.GetString("EMPTY"), "9-0-0-0-");
}

TEST_F(DynamicDataManagerTest, StartUpWaitsForTheReadOnlyDatabasesThenSizesTheAchievementLists) {
  Engine engine;
  store.SetInt(PrefKeysVorn::CAN_VIBRATE, 1);
  store.SetString(PrefKeysVorn::CUR_ACHIEVEMENT_STEP, "1-2-");
  DynamicDataManagerVorn* m = Manager();
  engine.RunFrames(3);
  // Start ran: the switches are read, but there is no read-only loader yet.
  EXPECT_TRUE(m->IsVibrateOn());
  EXPECT_FALSE(m->IsDataLoaded);
  // With no claim stored, the gift time reads as midnight two days before the fixture's date of 10
  // March.
  EXPECT_EQ(m->DailyItemGetTime(), DateTime::FromParts(2026, 3, 8, 0, 0, 0, DateTimeKind::Local));

  StaticDataManagerVorn* data = StaticData(10, 3);
  engine.RunFrames(3);
  EXPECT_FALSE(m->IsDataLoaded) << "the databases are not loaded yet";
  data->IsDataLoaded = true;
  ASSERT_TRUE(engine.RunUntil([&] { return m->IsDataLoaded; }, 3));
  EXPECT_EQ(m->CurNumAchievementGet, (std::vector<int32_t>{0, 0, 0}));
  // The stored "1-2-" covers two of the three achievements, so the third step is filled with 0.
  // The other list had no key at all, so its defaults are also saved.
  EXPECT_EQ(m->CurAchievementStep, (std::vector<int32_t>{1, 2, 0}));
  EXPECT_EQ(store.GetString(PrefKeysVorn::CUR_NUM_ACHIEVEMENT_GET), "0-0-0-");
}

TEST_F(DynamicDataManagerTest, TheHackSwitchSetsTheBalanceAtStart) {
  Engine engine;
  DynamicDataManagerVorn* m = Manager();
  // This has to be set before the first frame, since Start is where the balance is replaced.
  m->IsTurnOnHack = true;
  engine.RunFrames(1);
  EXPECT_EQ(store.GetInt(PrefKeysVorn::NUM_COIN, 0), 4500);
}

TEST_F(DynamicDataManagerTest, TheDailyGiftTimeIsKeptInTheRoundTripForm) {
  // A tick is 100 nanoseconds, so 1234567 of them are the seven fraction digits .1234567. Losing
  // any digit on the way through the store would break the equality checks.
  const DateTime claim = DateTime::FromParts(2026, 3, 9, 15, 4, 5, DateTimeKind::Local).AddTicks(1234567);
  {
    // The inner scope ends the first engine before the second is made, so the claim can reach the
    // next manager only through the store.
    Engine engine;
    DynamicDataManagerVorn* m = Manager();
    m->SetDailyItemGetTime(claim);
    EXPECT_EQ(m->DailyItemGetTime(), claim);
    EXPECT_EQ(store.GetString(PrefKeysVorn::DAILY_ITEM_GET_TIME), "2026-03-09T15:04:05.1234567+00:00");
  }
  // The next run reads it back.
  Engine engine;
  DynamicDataManagerVorn* m = Manager();
  engine.RunFrames(1);
  EXPECT_EQ(m->DailyItemGetTime(), claim);
}

TEST(RoundTripDateTest, ReadsAndWritesTheIsoForm) {
  struct Case {
    const char* text;
    bool ok;
    DateTime expected;
  };
  // An offset is subtracted to reach UTC: 15:04:05+02:00 is 13:04:05, and 15:04:05-01:30 is
  // 16:34:05. A fraction may be shorter than seven digits, so .5 is 5,000,000 ticks. The whole
  // text must match, so impossible days, an offset without its colon and trailing characters are
  // refused.
  const Case cases[] = {
      {"2026-03-09T15:04:05.1234567+00:00", true,
       DateTime::FromParts(2026, 3, 9, 15, 4, 5, DateTimeKind::Local).AddTicks(1234567)},
      // Other zones are converted to this device's (UTC in tests).
      {"2026-03-09T15:04:05.0000000+02:00", true, DateTime::FromParts(2026, 3, 9, 13, 4, 5, DateTimeKind::Local)},
      {"2026-03-09T15:04:05.0000000-01:30", true, DateTime::FromParts(2026, 3, 9, 16, 34, 5, DateTimeKind::Local)},
      {"2026-03-09T15:04:05.5Z", true,
       DateTime::FromParts(2026, 3, 9, 15, 4, 5, DateTimeKind::Local).AddTicks(5'000'000)},
      {"2026-03-09T15:04:05", true, DateTime::FromParts(2026, 3, 9, 15, 4, 5)},
      {"O", false, {}},
      {"2026-02-30T10:00:00", false, {}},
      {"2026-03-09 15:04:05", false, {}},
      {"2026-03-09T15:04:05+0200", false, {}},
      {"2026-03-09T15:04:05.1234567+00:00junk", false, {}},
  };
  for (const Case& c : cases) {
    DateTime out;
    EXPECT_EQ(ParseRoundTripDate(c.text, out), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(out, c.expected) << c.text;
    }
  }
  const DateTime utc = DateTime::FromParts(2026, 1, 2, 3, 4, 5, DateTimeKind::Utc);
  // Writing gives seven fraction digits even when they are all zero. The ending follows the kind:
  // Z for UTC, nothing when no kind was given.
  EXPECT_EQ(FormatRoundTripDate(utc), "2026-01-02T03:04:05.0000000Z");
  EXPECT_EQ(FormatRoundTripDate(DateTime::FromParts(2026, 1, 2, 3, 4, 5)), "2026-01-02T03:04:05.0000000");
}

TEST_F(DynamicDataManagerTest, TheFreeSpinComesBackAfterTenMinutes) {
  Engine engine;
  DynamicDataManagerVorn* m = Manager();
  Console::Capture cap;
  m->SetTimeSpin();
  EXPECT_TRUE(cap.Contains("Set date time: 2026-03-10 15:00:00"));
  // Stored in the JSON date form.
  const nlohmann::json stored = nlohmann::json::parse(store.GetString(PrefKeysVorn::FREE_SPIN_TIME));
  EXPECT_TRUE(stored.contains("value"));

  wall = wall.AddSeconds(90);
  mono += 90;
  int32_t left = 0;
  m->GetTimeSpineLeft([&](int32_t s) { left = s; });
  // The wait is 600 seconds, so 90 seconds later 510 are left. After 600 more the answer is -90:
  // it is not held at 0, and a negative value means the spin is ready.
  EXPECT_EQ(left, 510);
  wall = wall.AddSeconds(600);
  mono += 600;
  m->GetTimeSpineLeft([&](int32_t s) { left = s; });
  EXPECT_EQ(left, -90);
  m->GetTimeSpineLeft(nullptr);  // an empty callback is simply not called
}

// Vibration is off while no key is stored, and the toggle returns the new state as well as saving
// it. The single log line after two calls shows that a call while switched off logs nothing
// either.
TEST_F(DynamicDataManagerTest, VibrationPulsesOnlyWhileSwitchedOn) {
  Engine engine;
  DynamicDataManagerVorn* m = Manager();
  Console::Capture cap;
  m->Vibrate();
  EXPECT_EQ(Haptics::PulseCount(), 0);
  EXPECT_TRUE(m->TurnOnOffVibrate());
  EXPECT_EQ(store.GetInt(PrefKeysVorn::CAN_VIBRATE, -1), 1);
  m->Vibrate();
  EXPECT_EQ(Haptics::PulseCount(), 1);
  EXPECT_EQ(cap.Count("Vibrate"), 1);
  EXPECT_FALSE(m->TurnOnOffVibrate());
  EXPECT_EQ(store.GetInt(PrefKeysVorn::CAN_VIBRATE, -1), 0);
  m->Vibrate();
  EXPECT_EQ(Haptics::PulseCount(), 1);
}
