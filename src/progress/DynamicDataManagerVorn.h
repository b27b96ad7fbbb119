// The progress store: the one owner of everything the player earns and chooses (coins, the level to play
// next, equipment owned and worn, reward clocks and counters, achievement counters, the vibration switch),
// kept in the preference store and read from it at every access, so that a value written by one screen is
// seen at once by every other. It also holds the equipment catalogue for the whole run.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "platform/base/Event.h"
#include "platform/clock/DateTime.h"
#include "progress/EquipmentData.h"

class DynamicDataManagerVorn : public UCExtension::Singleton<DynamicDataManagerVorn> {
 public:
  // ---- authored ----
  ListSkinDataVorn skinData;
  ListArmorDataVorn armorData;
  ListWeaponDataVorn weaponData;   // hammers and armed enemies draw a random weapon from it
  SkinDataVorn defaultSkinData;    // worn when none was chosen; always owned
  ArmorDataVorn defaultArmorData;  // worn when none was chosen; always owned
  int32_t defaultCoin = 0;
  int32_t SpawnGirlStepDefault = 0;
  bool IsTurnOnHack = false;  // debug: the balance becomes 4500 at start
  int32_t defaultLevel = 1;
  // Catalogue assets and the IDs of the default items ("skinList", "armorList", "weaponList",
  // "defaultSkin", "defaultArmor"); an empty or unknown default ID takes the list's first item.
  std::string skinListAsset = "data/SkinList";
  std::string armorListAsset = "data/ArmorList";
  std::string weaponListAsset = "data/WeaponList";
  std::string defaultSkinId;
  std::string defaultArmorId;

  // ---- events, raised synchronously inside the write ----
  Event<int32_t> OnNumCoinChange;  // the new balance, after every balance write
  Event<> OnSpecialChange;         // after SpecialNum is written
  Event<> OnWatchShopPack;         // after an advert-watch counter grows
  Event<> OnChangeEquipment;       // after a selection or an unlock
  Event<int32_t> OnNumVHSChange;   // the new tape count, after every tape write

  // Loaded at start from their list keys; nothing else reads them.
  std::vector<int32_t> CurNumAchievementGet;
  std::vector<int32_t> CurAchievementStep;
  // True once the start-up load has finished (after the read-only databases were loaded).
  bool IsDataLoaded = false;

  void ReadFields(const Fields& fields) override;
  // Replaces the catalogue and picks the default items again from defaultSkinId / defaultArmorId.
  void SetCatalogue(ListSkinDataVorn skins, ListArmorDataVorn armors, ListWeaponDataVorn weapons);

  // ---- stored values ----
  int32_t NumCoin() const;
  // Writes the balance; a decrease adds the coins spent to the "SpendCoin" achievement first.
  void SetNumCoin(int32_t value);
  // Adds (or, negative, takes) coins through SetNumCoin; the balance saturates at the int32 limits instead
  // of wrapping. Every coin change of the game goes through here.
  void AddNumCoin(int64_t amount);
  // 1-based number of the level to play next.
  int32_t CurLevel() const;
  // Past the last level stores 1; 0 or less stores the level count minus one (at least 1).
  void SetCurLevel(int32_t value);
  int32_t SpecialNum() const;  // special skins already won on the lucky spin
  void SetSpecialNum(int32_t value);
  // Tapes ("NUM_VHS"): won on the lucky spin, the daily row and accepted Hard levels, spent one at a time on
  // the tape gift screen for a weapon. Never negative.
  int32_t NumVHS() const;
  void SetNumVHS(int32_t value);       // below 0 stores 0
  void AddVHS(int32_t amount);         // saturating; the result is clamped at 0
  int32_t GirlWasSave() const;         // princesses rescued
  void SetGirlWasSave(int32_t value);  // stored at most 12
  int32_t NumStepDrop() const;         // figure drops made in the castle mode
  void SetNumStepDrop(int32_t value);
  int32_t CurDailyItem() const;             // index 0 to 6 of the next daily gift
  void SetCurDailyItem(int32_t value);      // outside 0..6 stores 0
  int32_t CurNumSpinNoSkin() const;         // lucky spins since the last skin prize
  void SetCurNumSpinNoSkin(int32_t value);  // stored at most 49
  // The last daily-gift claim, kept in memory after the start-up load.
  DateTime DailyItemGetTime() const { return dailyItemGetTime; }
  void SetDailyItemGetTime(DateTime value);
  // The last free lucky spin (0001-01-01 when there was none).
  DateTime TimeSpineFree() const;
  void SetTimeSpineFree(DateTime value);
  bool IsVibrateOn() const { return isVibrateOn; }

  // ---- equipment ----
  // The worn item's record, or null when the stored ID names none.
  const SkinDataVorn* SelectedSkinData() const;
  const ArmorDataVorn* SelectedArmorData() const;
  const WeaponDataVorn* SelectedWeaponData() const;
  // The worn item's ID; always empty for weapons, which are never stored as worn.
  std::string SelectedEquipmentID(EquipmentType type) const;
  // Wears the item (weapons store nothing), then raises OnChangeEquipment.
  void SelectEquipment(const EquipmentDataVorn& data);
  // The default skin and armour are always owned; anything else is locked until unlocked.
  bool IsEquipmentLocked(const EquipmentDataVorn& data) const;
  // Owns and wears the item.
  void UnlockEquipment(const EquipmentDataVorn& data);
  // "IS_LOCKED" + kind + ID.
  static std::string LockKey(const EquipmentDataVorn& data);

  // ---- counters ----
  void CompleteAchievement(std::string_view id, int32_t addNum);
  int32_t GetAchievementProgress(std::string_view id) const;
  void CompleteAchievementStep(std::string_view id);
  int32_t GetAchievementStep(std::string_view id) const;
  int32_t NumWatchShopPack(std::string_view skinId) const;
  void WatchShopPack(std::string_view skinId);  // count + 1, then OnWatchShopPack
  // The last free spin becomes now.
  void SetTimeSpin();
  // Calls finish(600 − whole seconds since the last free spin); 0 or less means a free spin is due.
  void GetTimeSpineLeft(const std::function<void(int32_t)>& finish) const;
  // Flips and stores the vibration switch; answers the new state.
  bool TurnOnOffVibrate();
  // One soft haptic pulse, only while vibration is on.
  void Vibrate() const;

  // ---- list keys: "4-0-2-" holds 4, 0, 2 ----
  static std::string EncodeList(const std::vector<int32_t>& list);
  // Appends `count` elements read from `key` (absent or empty parts give `defaultValue`); a key holding
  // nothing gets `count` defaults appended and written back.
  static void LoadListData(std::vector<int32_t>& list, std::string_view key, int32_t defaultValue, int count);

 protected:
  void SetUp() override;
  void Start() override;

 private:
  Routine LoadData();
  void PickDefaults();
  static int32_t AddSaturating(int32_t a, int64_t b);

  bool isVibrateOn = false;
  DateTime dailyItemGetTime;
};
