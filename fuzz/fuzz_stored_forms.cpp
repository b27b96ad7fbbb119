// Every stored form of the utility library read back from whatever text the store holds: a damaged or
// hand-edited store must give defaults, never a crash.
#include "FuzzSupport.h"
#include "platform/base/GameContext.h"
#include "platform/outside/OutsideServices.h"
#include "platform/prefs/PrefStore.h"
#include "progress/RoundTripDate.h"
#include "util/Algorithm.h"
#include "util/JsonHelper.h"
#include "util/Prefs.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return FuzzQuietConsole(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GameContext context;
  OutsideServices::SetDataFolder(FuzzDataFolder());
  const std::string text = FuzzText(data, size);
  JsonDateTime date;
  (void)JsonDateTime::FromJson(text, date);
  (void)JsonHelper::FromJson<JsonDateTime>(text);
  DateTime parsed;
  (void)ParseRoundTripDate(text, parsed);
  int32_t i32 = 0;
  int64_t i64 = 0;
  float f = 0;
  (void)Algorithm::TryParseInt(text, i32);
  (void)Algorithm::TryParseInt64(text, i64);
  (void)Algorithm::TryParseFloat(text, f);
  (void)Algorithm::ParseQueryString(text);

  PlayerPrefs::SetString("fuzz", text);
  (void)SDKPrefs::GetBoolArray("fuzz");
  (void)SDKPrefs::GetIntArray("fuzz");
  (void)SDKPrefs::GetDateTime("fuzz", DateTime());
  (void)PrefsExtension::GetDateTime("fuzz", DateTime());
  (void)SDKPrefs::GetInt("fuzz");
  (void)SDKPrefs::GetFloat("fuzz");
  (void)SDKPrefs::GetBoolean("fuzz");
  return 0;
}
