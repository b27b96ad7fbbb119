// The analytics counters in the preference store.
#include "services/SDKLogsPrefs.h"

#include "platform/clock/CheatClock.h"
#include "util/Prefs.h"

// Each getter and setter pair maps one value to one key through SDKPrefs, and the getter supplies
// the value for an absent key. Nothing is cached or calculated across keys here, so callers must
// advance the counters and keep them consistent themselves.
bool SDKLogsPrefs::firstOpen() { return SDKPrefs::GetBoolean(PREF_FIRST_RUN, true); }
void SDKLogsPrefs::SetFirstOpen(bool value) { SDKPrefs::SetBoolean(PREF_FIRST_RUN, value); }

DateTime SDKLogsPrefs::firstOpenTime() {
  // The fallback is worked out on every call, even when a time is stored, and follows the game
  // clock.
  return SDKPrefs::GetDateTime(PREF_FIRST_OPENTIME, CheatClock::Global().Now().AddDays(-1));
}
void SDKLogsPrefs::SetFirstOpenTime(DateTime value) { SDKPrefs::SetDateTime(PREF_FIRST_OPENTIME, value); }

int32_t SDKLogsPrefs::SessionID() { return SDKPrefs::GetInt(PREF_SESSION_ID, -1); }
void SDKLogsPrefs::SetSessionID(int32_t value) { SDKPrefs::SetInt(PREF_SESSION_ID, value); }

// Since 0 is a real day count, -1 is what tells "nothing counted yet" apart from the first day.
int32_t SDKLogsPrefs::EngageDay() { return SDKPrefs::GetInt(PREF_ENGAGE_DAY, -1); }
void SDKLogsPrefs::SetEngageDay(int32_t value) { SDKPrefs::SetInt(PREF_ENGAGE_DAY, value); }

int32_t SDKLogsPrefs::DayFromInstall() { return SDKPrefs::GetInt(PREF_DAY_FROM_INSTALL, -1); }
void SDKLogsPrefs::SetDayFromInstall(int32_t value) { SDKPrefs::SetInt(PREF_DAY_FROM_INSTALL, value); }

std::string SDKLogsPrefs::Source() { return SDKPrefs::GetString(PREF_SOURCE, "Default"); }
void SDKLogsPrefs::SetSource(const std::string& value) { SDKPrefs::SetString(PREF_SOURCE, value); }

bool SDKLogsPrefs::isInterInGame() { return SDKPrefs::GetBoolean(PREF_IS_INTER_IN_GAME, false); }
void SDKLogsPrefs::SetIsInterInGame(bool value) { SDKPrefs::SetBoolean(PREF_IS_INTER_IN_GAME, value); }
