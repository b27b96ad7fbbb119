// The device-local counters the analytics reports need: first run and its date, the session number, the
// install-relative day and the count of days the game was launched on, kept in the preference store.
#pragma once

#include <cstdint>
#include <string>

#include "platform/clock/DateTime.h"

class SDKLogsPrefs {
 public:
  static constexpr const char* PREF_FIRST_RUN = "first_run";
  static constexpr const char* PREF_FIRST_OPENTIME = "first_open_time";
  static constexpr const char* PREF_SESSION_ID = "session_id";
  static constexpr const char* PREF_ENGAGE_DAY = "engage_day";
  static constexpr const char* PREF_DAY_FROM_INSTALL = "day_from_install";
  static constexpr const char* PREF_SOURCE = "from_source";
  static constexpr const char* PREF_IS_INTER_IN_GAME = "inter_in_game";

  // True until the first launch has been counted (an absent key is written as true when first read).
  static bool firstOpen();
  static void SetFirstOpen(bool value);
  // The first launch's time; when absent, the clock's now minus one day.
  static DateTime firstOpenTime();
  static void SetFirstOpenTime(DateTime value);
  // -1 when absent (so the first counted launch is session 0).
  static int32_t SessionID();
  static void SetSessionID(int32_t value);
  // Distinct install-relative days with a launch, counted from 0; -1 when absent.
  static int32_t EngageDay();
  static void SetEngageDay(int32_t value);
  // Whole days from the first launch to the last counted one; -1 when absent.
  static int32_t DayFromInstall();
  static void SetDayFromInstall(int32_t value);
  // "Default" when absent.
  static std::string Source();
  static void SetSource(const std::string& value);
  static bool isInterInGame();
  static void SetIsInterInGame(bool value);
};
