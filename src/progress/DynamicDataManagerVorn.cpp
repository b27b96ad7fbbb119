// The progress store's rules: the clamps and wraps of each stored value, spending tracking, equipment
// ownership, the reward clocks and the start-up load.
#include "progress/DynamicDataManagerVorn.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/clock/CheatClock.h"
#include "platform/outside/Haptics.h"
#include "platform/prefs/PrefStore.h"
#include "progress/LevelData.h"
#include "progress/ProgressKeys.h"
#include "progress/RewardDatabases.h"
#include "progress/RoundTripDate.h"
#include "progress/StaticDataManagerVorn.h"
#include "util/Prefs.h"

namespace {
// Getters read PlayerPrefs afresh, and setters apply their limits before writing and raise their
// event, where they have one, after it. The daily claim time and the vibration switch are also
// mirrored in members, which LoadData fills and their setters keep in step with the store. The
// catalogue supplies the default items that stand in for a missing selection, so it has to be in
// place before equipment is asked for. LoadData then waits for StaticDataManagerVorn, whose
// achievement count sizes the two lists, and sets IsDataLoaded last.
constexpr int32_t MaxGirlStep = 12;
constexpr int32_t MaxSpinNoSkin = 49;
constexpr int32_t LastDailyItem = 6;
constexpr int32_t HackCoins = 4500;
// What "DAILY_ITEM_GET_TIME" answers when nothing is stored: the format's name, never a date.
constexpr const char* NoDailyTime = "O";

std::string Key(const char* prefix, std::string_view id) { return std::string(prefix) + std::string(id); }

// Linear search in which the first of any duplicate IDs wins. The pointer refers into the list
// itself, so it must not be kept across a SetCatalogue call, which replaces the lists.
template <typename Record>
const Record* FindById(const std::vector<Record>& list, const std::string& id) {
  for (const Record& r : list)
    if (r.ID == id) return &r;
  return nullptr;
}
}  // namespace

// Only asset paths and default IDs are read for the equipment; SetUp loads the lists from those
// paths afterwards.
void DynamicDataManagerVorn::ReadFields(const Fields& f) {
  UCExtension::Singleton<DynamicDataManagerVorn>::ReadFields(f);
  f.Read("defaultCoin", defaultCoin);
  f.Read("SpawnGirlStepDefault", SpawnGirlStepDefault);
  f.Read("IsTurnOnHack", IsTurnOnHack);
  f.Read("defaultLevel", defaultLevel);
  f.Read("skinList", skinListAsset);
  f.Read("armorList", armorListAsset);
  f.Read("weaponList", weaponListAsset);
  f.Read("defaultSkin", defaultSkinId);
  f.Read("defaultArmor", defaultArmorId);
}

void DynamicDataManagerVorn::SetUp() {
  // The catalogue is part of the scene: it is there before anything can ask for equipment.
  AssetDatabase& assets = engine().assets();
  ListSkinDataVorn skins;
  ListArmorDataVorn armors;
  ListWeaponDataVorn weapons;
  // A list whose asset gives no JSON stays empty, and the other two still load.
  if (const nlohmann::json* j = assets.LoadJson(skinListAsset)) skins = SkinListFromJson(*j, skinListAsset);
  if (const nlohmann::json* j = assets.LoadJson(armorListAsset)) armors = ArmorListFromJson(*j, armorListAsset);
  if (const nlohmann::json* j = assets.LoadJson(weaponListAsset)) weapons = WeaponListFromJson(*j, weaponListAsset);
  SetCatalogue(std::move(skins), std::move(armors), std::move(weapons));
}

void DynamicDataManagerVorn::SetCatalogue(ListSkinDataVorn skins, ListArmorDataVorn armors,
                                          ListWeaponDataVorn weapons) {
  skinData = std::move(skins);
  armorData = std::move(armors);
  weaponData = std::move(weapons);
  // Has to follow the moves, because it searches the new lists.
  PickDefaults();
}

// The defaults are copies, not pointers into the lists. With items A and B and an ID that matches
// neither, A becomes the default; with an empty list the default is a blank record.
void DynamicDataManagerVorn::PickDefaults() {
  const SkinDataVorn* skin = FindById(skinData.skindatas, defaultSkinId);
  if (!skin && !skinData.skindatas.empty()) skin = &skinData.skindatas.front();
  defaultSkinData = skin ? *skin : SkinDataVorn{};
  const ArmorDataVorn* armor = FindById(armorData.datas, defaultArmorId);
  if (!armor && !armorData.datas.empty()) armor = &armorData.datas.front();
  defaultArmorData = armor ? *armor : ArmorDataVorn{};
}

void DynamicDataManagerVorn::Start() {
  StartCoroutine(LoadData());
  // Goes through the normal setter, so a stored balance of 5000 drops to 4500 and adds 500 to the
  // SpendCoin progress like any other decrease.
  if (IsTurnOnHack) SetNumCoin(HackCoins);
}

Routine DynamicDataManagerVorn::LoadData() {
  std::string stored = PlayerPrefs::GetString(PrefKeysVorn::DAILY_ITEM_GET_TIME, NoDailyTime);
  // A new player counts as having claimed two days before today's midnight: the first gift is due at once.
  DateTime fresh = CheatClock::Global().Now().Date().AddDays(-2);
  // Comparing with the marker separates a key that was never stored from text that fails to parse:
  // both fall back to the same date, but only the second is logged.
  if (stored == NoDailyTime) {
    dailyItemGetTime = fresh;
  } else if (!ParseRoundTripDate(stored, dailyItemGetTime)) {
    Console::LogError("DAILY_ITEM_GET_TIME is not a date: " + stored);
    dailyItemGetTime = fresh;
  }
  // An absent key reads as 0, so vibration is off until the player turns it on.
  isVibrateOn = PlayerPrefs::GetInt(PrefKeysVorn::CAN_VIBRATE, 0) == 1;

  while (!StaticDataManagerVorn::Ins()) co_await NextFrame{};
  while (!StaticDataManagerVorn::Ins() || !StaticDataManagerVorn::Ins()->IsDataLoaded) co_await NextFrame{};

  // Read only after the waits, since the number of achievements decides how many elements each
  // list gets.
  const int count = static_cast<int>(StaticDataManagerVorn::Ins()->AchievementData.Data.size());
  LoadListData(CurNumAchievementGet, PrefKeysVorn::CUR_NUM_ACHIEVEMENT_GET, 0, count);
  LoadListData(CurAchievementStep, PrefKeysVorn::CUR_ACHIEVEMENT_STEP, 0, count);
  // Set last, so whoever sees it true also finds both lists filled.
  IsDataLoaded = true;
}

// Sums in 64 bits and clamps, because signed 32-bit overflow is undefined in C++. For example,
// 2147483000 + 1000 gives 2147484000, which is stored as 2147483647.
int32_t DynamicDataManagerVorn::AddSaturating(int32_t a, int64_t b) {
  const int64_t sum = static_cast<int64_t>(a) + b;
  return static_cast<int32_t>(
      std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// ---- stored values -----------------------------------------------------------------------------------------

int32_t DynamicDataManagerVorn::NumCoin() const { return PlayerPrefs::GetInt(PrefKeysVorn::NUM_COIN, defaultCoin); }

void DynamicDataManagerVorn::SetNumCoin(int32_t value) {
  // The old balance must be read before the write, as the spending is the difference: going from
  // 500 to 380 adds 120 to SpendCoin.
  const int32_t current = NumCoin();
  if (value < current) {
    // The difference of two int32 can exceed int32: it is taken in 64 bits and the counter saturates.
    CompleteAchievement(AchievementKeysVorn::SpendCoin,
                        static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(current) - value,
                                                               std::numeric_limits<int32_t>::max())));
  }
  PlayerPrefs::SetInt(PrefKeysVorn::NUM_COIN, value);
  // Raised after the write, so a listener that calls NumCoin sees the new balance.
  OnNumCoinChange.Invoke(value);
}

void DynamicDataManagerVorn::AddNumCoin(int64_t amount) { SetNumCoin(AddSaturating(NumCoin(), amount)); }

int32_t DynamicDataManagerVorn::CurLevel() const { return PlayerPrefs::GetInt(PrefKeysVorn::CUR_LEVEL, defaultLevel); }

// With 30 levels, 12 stays 12, 31 stores 1 and 0 stores 29. While there is no static data manager,
// 31 stays 31 and 0 stores 1.
void DynamicDataManagerVorn::SetCurLevel(int32_t value) {
  const StaticDataManagerVorn* data = StaticDataManagerVorn::Ins();
  const int32_t n = data ? data->LevelCount() : 0;
  int32_t stored = value;
  if (n <= 0) {
    // No level list to wrap against: keep the number, but never store one no level can have.
    stored = std::max(value, 1);
  } else if (value > n) {
    stored = 1;
  } else if (value <= 0) {
    // One less than the count, as the previous-level command on level 1 has always done; with a single
    // level that would be 0, which names no level, so it is 1 there.
    stored = std::max(n - 1, 1);
  }
  PlayerPrefs::SetInt(PrefKeysVorn::CUR_LEVEL, stored);
}

int32_t DynamicDataManagerVorn::SpecialNum() const { return PlayerPrefs::GetInt(PrefKeysVorn::SPECIAL_NUM, 0); }

void DynamicDataManagerVorn::SetSpecialNum(int32_t value) {
  PlayerPrefs::SetInt(PrefKeysVorn::SPECIAL_NUM, value);
  // Carries no value; a listener reads SpecialNum, which is already updated.
  OnSpecialChange.Invoke();
}

// Clamped on reading as well as on writing, so a negative number already in the store still
// answers 0.
int32_t DynamicDataManagerVorn::NumVHS() const { return std::max(0, PlayerPrefs::GetInt(PrefKeysVorn::NUM_VHS, 0)); }

void DynamicDataManagerVorn::SetNumVHS(int32_t value) {
  value = std::max(0, value);
  PlayerPrefs::SetInt(PrefKeysVorn::NUM_VHS, value);
  OnNumVHSChange.Invoke(value);
}

// With 3 tapes, adding -5 gives -2, which SetNumVHS stores as 0.
void DynamicDataManagerVorn::AddVHS(int32_t amount) { SetNumVHS(AddSaturating(NumVHS(), amount)); }

int32_t DynamicDataManagerVorn::GirlWasSave() const {
  return PlayerPrefs::GetInt(PrefKeysVorn::GIRL_STEP, SpawnGirlStepDefault);
}

void DynamicDataManagerVorn::SetGirlWasSave(int32_t value) {
  // Only the upper end is limited: 13 stores 12, while a negative value is stored as given.
  PlayerPrefs::SetInt(PrefKeysVorn::GIRL_STEP, std::min(value, MaxGirlStep));
}

int32_t DynamicDataManagerVorn::NumStepDrop() const { return PlayerPrefs::GetInt(PrefKeysVorn::STEP_DOWN, 0); }

void DynamicDataManagerVorn::SetNumStepDrop(int32_t value) { PlayerPrefs::SetInt(PrefKeysVorn::STEP_DOWN, value); }

int32_t DynamicDataManagerVorn::CurDailyItem() const {
  return PlayerPrefs::GetInt(PrefKeysVorn::CURRENT_DAILY_ITEM, 0);
}

void DynamicDataManagerVorn::SetCurDailyItem(int32_t value) {
  // Past the seventh gift the row starts again; a negative index would name no gift, so it restarts too.
  PlayerPrefs::SetInt(PrefKeysVorn::CURRENT_DAILY_ITEM, value > LastDailyItem || value < 0 ? 0 : value);
}

int32_t DynamicDataManagerVorn::CurNumSpinNoSkin() const {
  return PlayerPrefs::GetInt(PrefKeysVorn::NUM_SPIN_NOSKIN, 0);
}

void DynamicDataManagerVorn::SetCurNumSpinNoSkin(int32_t value) {
  // The counter stops at its cap: adding one to 49 stores 49 again.
  PlayerPrefs::SetInt(PrefKeysVorn::NUM_SPIN_NOSKIN, std::min(value, MaxSpinNoSkin));
}

void DynamicDataManagerVorn::SetDailyItemGetTime(DateTime value) {
  // Both copies must change together: DailyItemGetTime answers from the member during the run, and
  // LoadData rebuilds it from the stored text at the next start.
  dailyItemGetTime = value;
  PlayerPrefs::SetString(PrefKeysVorn::DAILY_ITEM_GET_TIME, FormatRoundTripDate(value));
}

DateTime DynamicDataManagerVorn::TimeSpineFree() const {
  return PrefsExtension::GetDateTime(PrefKeysVorn::FREE_SPIN_TIME, DateTime());
}

void DynamicDataManagerVorn::SetTimeSpineFree(DateTime value) {
  Console::LogDebug("Set date time: " + value.ToString());
  PrefsExtension::SetDateTime(PrefKeysVorn::FREE_SPIN_TIME, value);
}

// ---- equipment ---------------------------------------------------------------------------------------------

const SkinDataVorn* DynamicDataManagerVorn::SelectedSkinData() const {
  return FindById(skinData.skindatas, SelectedEquipmentID(EquipmentType::Skin));
}

const ArmorDataVorn* DynamicDataManagerVorn::SelectedArmorData() const {
  return FindById(armorData.datas, SelectedEquipmentID(EquipmentType::Armor));
}

const WeaponDataVorn* DynamicDataManagerVorn::SelectedWeaponData() const {
  return FindById(weaponData.datas, SelectedEquipmentID(EquipmentType::Weapon));
}

// The default is only answered, not written, so a player who never chose an item follows any later
// change of the default. An explicit choice stays in the store.
std::string DynamicDataManagerVorn::SelectedEquipmentID(EquipmentType type) const {
  switch (type) {
    case EquipmentType::Armor:
      return PlayerPrefs::GetString(PrefKeysVorn::SELECTED_ARMOR, defaultArmorData.ID);
    case EquipmentType::Skin:
      return PlayerPrefs::GetString(PrefKeysVorn::SELECTED_SKIN, defaultSkinData.ID);
    case EquipmentType::Weapon:
      break;
  }
  return "";
}

void DynamicDataManagerVorn::SelectEquipment(const EquipmentDataVorn& data) {
  if (data.EquipType == EquipmentType::Skin) PlayerPrefs::SetString(PrefKeysVorn::SELECTED_SKIN, data.ID);
  if (data.EquipType == EquipmentType::Armor) PlayerPrefs::SetString(PrefKeysVorn::SELECTED_ARMOR, data.ID);
  OnChangeEquipment.Invoke();
}

std::string DynamicDataManagerVorn::LockKey(const EquipmentDataVorn& data) {
  // The kind is part of the key so that a skin and an armour with the same ID have separate locks.
  // A skin with ID 3 gets the prefix followed by Skin3; changing either part would lose track of
  // unlocks already saved.
  return std::string(PrefKeysVorn::IS_LOCKED) + EquipmentTypeName(data.EquipType) + data.ID;
}

// The defaults are answered without consulting the store. For the rest a missing key reads as 1,
// so an item counts as locked until UnlockEquipment writes 0.
bool DynamicDataManagerVorn::IsEquipmentLocked(const EquipmentDataVorn& data) const {
  if (data.EquipType == EquipmentType::Skin && data.ID == defaultSkinData.ID) return false;
  if (data.EquipType == EquipmentType::Armor && data.ID == defaultArmorData.ID) return false;
  return PlayerPrefs::GetInt(LockKey(data), 1) == 1;
}

void DynamicDataManagerVorn::UnlockEquipment(const EquipmentDataVorn& data) {
  // Written before SelectEquipment, which raises OnChangeEquipment: a listener asking
  // IsEquipmentLocked then already finds the item owned.
  PlayerPrefs::SetInt(LockKey(data), 0);
  SelectEquipment(data);
}

// ---- counters ----------------------------------------------------------------------------------------------

void DynamicDataManagerVorn::CompleteAchievement(std::string_view id, int32_t addNum) {
  const std::string key = Key(PrefKeysVorn::ACHIEVEMENT_PROGRESS, id);
  // A running total per achievement: it is compared with no goal here, and addNum is added to what
  // is stored rather than replacing it.
  PlayerPrefs::SetInt(key, AddSaturating(PlayerPrefs::GetInt(key, 0), addNum));
}

int32_t DynamicDataManagerVorn::GetAchievementProgress(std::string_view id) const {
  return PlayerPrefs::GetInt(Key(PrefKeysVorn::ACHIEVEMENT_PROGRESS, id), 0);
}

void DynamicDataManagerVorn::CompleteAchievementStep(std::string_view id) {
  // Uses its own key prefix, so advancing a step leaves the progress total of the same achievement
  // untouched.
  const std::string key = Key(PrefKeysVorn::ACHIEVEMENT_STEP, id);
  PlayerPrefs::SetInt(key, AddSaturating(PlayerPrefs::GetInt(key, 0), 1));
}

int32_t DynamicDataManagerVorn::GetAchievementStep(std::string_view id) const {
  return PlayerPrefs::GetInt(Key(PrefKeysVorn::ACHIEVEMENT_STEP, id), 0);
}

int32_t DynamicDataManagerVorn::NumWatchShopPack(std::string_view skinId) const {
  return PlayerPrefs::GetInt(Key(PrefKeysVorn::NUM_SKIN_WATCH, skinId), 0);
}

void DynamicDataManagerVorn::WatchShopPack(std::string_view skinId) {
  const std::string key = Key(PrefKeysVorn::NUM_SKIN_WATCH, skinId);
  PlayerPrefs::SetInt(key, AddSaturating(PlayerPrefs::GetInt(key, 0), 1));
  OnWatchShopPack.Invoke();
}

void DynamicDataManagerVorn::SetTimeSpin() { SetTimeSpineFree(CheatClock::Global().Now()); }

// Calls finish before returning and ignores an empty function. With the 600-second wait, a spin
// 250.9 seconds ago counts as 250 elapsed and finish receives 350. If the clock stands before the
// last spin, elapsed is negative and more than 600 is reported.
void DynamicDataManagerVorn::GetTimeSpineLeft(const std::function<void(int32_t)>& finish) const {
  if (!finish) return;
  const DateTime last = TimeSpineFree();
  const DateTime now = CheatClock::Global().Now();
  const int64_t elapsed = (now.Ticks() - last.Ticks()) / DateTime::TicksPerSecond;  // truncated toward zero
  constexpr int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
  // A player who never spun has the year 1 date, and the seconds since then exceed int32. They
  // clamp to 2147483647, so finish receives 600 - 2147483647 = -2147483047, which still means a
  // spin is due.
  const int64_t s = std::clamp(elapsed, lo, hi);
  // Clamped again because subtracting a large negative s can pass the int32 maximum.
  finish(static_cast<int32_t>(std::clamp<int64_t>(ConstantsVorn::FREE_REWARD_COUNT_DOWN_TIME - s, lo, hi)));
}

bool DynamicDataManagerVorn::TurnOnOffVibrate() {
  isVibrateOn = !isVibrateOn;
  PlayerPrefs::SetInt(PrefKeysVorn::CAN_VIBRATE, isVibrateOn ? 1 : 0);
  return isVibrateOn;
}

void DynamicDataManagerVorn::Vibrate() const {
  if (!isVibrateOn) return;
  Console::LogDebug("Vibrate");
  Haptics::PlaySoftImpact();
}

// ---- list keys ---------------------------------------------------------------------------------------------

std::string DynamicDataManagerVorn::EncodeList(const std::vector<int32_t>& list) {
  std::string text;
  // The dash follows each number, the last one included, so a non-empty list ends in a dash. An
  // empty list gives empty text, which LoadListData treats as nothing stored.
  for (int32_t v : list) text += std::to_string(v) + "-";
  return text;
}

void DynamicDataManagerVorn::LoadListData(std::vector<int32_t>& list, std::string_view key, int32_t defaultValue,
                                          int count) {
  const std::string text = PlayerPrefs::GetString(key, "");
  if (text.empty()) {
    for (int i = 0; i < count; ++i) list.push_back(defaultValue);
    // Encodes the whole list, so elements the caller had in it before the call are stored too.
    PlayerPrefs::SetString(key, EncodeList(list));
    return;
  }
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    // Cuts at each dash and keeps the remainder as a last part: 4-0-2- gives 4, 0, 2 and one empty
    // part.
    size_t dash = text.find('-', start);
    parts.push_back(text.substr(start, dash == std::string::npos ? std::string::npos : dash - start));
    if (dash == std::string::npos) break;
    start = dash + 1;
  }
  // The count decides the length, not the stored text. Reading 4-0-2- with count 5 and default 0
  // appends 4, 0, 2, 0, 0, the last two from an empty and an absent part, without logging; parts
  // beyond the count are ignored.
  for (int i = 0; i < count; ++i) {
    int32_t value = defaultValue;
    if (static_cast<size_t>(i) < parts.size() && !parts[static_cast<size_t>(i)].empty()) {
      const std::string& part = parts[static_cast<size_t>(i)];
      char* end = nullptr;
      // strtoll sets errno on overflow but does not clear it on success, so an old error would
      // otherwise reject a good number.
      errno = 0;
      long long parsed = std::strtoll(part.c_str(), &end, 10);
      // The whole part must be consumed, so 12x is refused, and the value must fit int32. A
      // refused part is logged and keeps the default, while the stored text stays as it was.
      if (end == part.c_str() + part.size() && errno == 0 && parsed >= std::numeric_limits<int32_t>::min() &&
          parsed <= std::numeric_limits<int32_t>::max())
        value = static_cast<int32_t>(parsed);
      else
        Console::LogError(std::string(key) + ": element " + std::to_string(i) + " is not a number: " + part);
    }
    list.push_back(value);
  }
}
