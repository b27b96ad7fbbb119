// Interstitial rules of the server-configured advert mode: placement table, timers and network choice.
#include "ads/AudienceAdsManager.h"

#include <cmath>
#include <cstdio>

#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/base/OutsideInput.h"
#include "platform/base/Random.h"
#include "platform/clock/CheatClock.h"
#include "util/Algorithm.h"
#include "util/Extension.h"
#include "util/Prefs.h"

namespace {
// Decides whether an interstitial may be shown at a numbered placement and which ad network to
// use. LoadInterstitialData fills the placement table, the timers and the network weights from
// server JSON; until it does, the authored values from Read apply. CheckShowInterstitial then
// tests table and timers, and InitMediation draws a network from the weights. Times are kept in
// milliseconds with -1 for "not set", while the intervals they are compared with are in seconds.
constexpr const char* PREF_SHOW_SPLASH = "askjvcvo_splash";

const char* BoolText(bool b) { return b ? "True" : "False"; }

std::string SecondsText(double s) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.15g", s);
  return buf;
}

// A whole number from a server member: a number (fractions dropped) or a numeric text; anything else,
// or a missing member, reads as 0.
int32_t ReadInt(const nlohmann::json& obj, const char* key, int32_t whenMissing = 0) {
  auto it = obj.find(key);
  // Null counts as missing, so both give whenMissing; a member of an unusable type gives 0 even if
  // another default was passed.
  if (it == obj.end() || it->is_null()) return whenMissing;
  if (it->is_number_integer()) {
    int64_t v = it->get<int64_t>();
    return static_cast<int32_t>(Algorithm::ClampTo<int64_t>(v, INT32_MIN, INT32_MAX));
  }
  if (it->is_number()) {
    double v = it->get<double>();
    // NaN and infinity are caught here because converting them to an integer is undefined. Finite
    // values are clamped before the cast for the same reason; -2.7 becomes -2.
    if (!std::isfinite(v)) return 0;
    return static_cast<int32_t>(Algorithm::ClampTo<double>(std::trunc(v), INT32_MIN, INT32_MAX));
  }
  if (it->is_string()) {
    int32_t v = 0;
    return Algorithm::TryParseInt(it->get<std::string>(), v) ? v : 0;
  }
  return 0;
}
}  // namespace

// The order matters: InitMediation matches its running totals to these names by index.
const std::vector<std::string>& AudienceAdsManager::MediationCandidates() {
  static const std::vector<std::string> candidates{"ironsource", "mopub", "maxapplovin"};
  return candidates;
}

double AudienceAdsManager::NowMilliseconds() { return Extension::ToJavaTimeStamp(CheatClock::Global().Now()); }

void AudienceAdsManager::Read(const Fields& f) {
  // Placements by number: "1": "InGame".
  std::map<std::string, std::string> table;
  f.Read("defaultInterstitialPositons", table);
  for (const auto& [key, name] : table) {
    int32_t id = 0;
    // A key that is not a number is reported and skipped; the other placements are still taken.
    if (Algorithm::TryParseInt(key, id))
      defaultInterstitialPositons[id] = name;
    else
      f.Mistyped("defaultInterstitialPositons", "placement numbers as keys, not \"" + key + "\"");
  }
  f.Read("timeInterval", timeInterval);
  f.Read("timeIntervalInGame", timeIntervalInGame);
  f.Read("firstDelay", firstDelay);
  f.Read("timeReward", timeReward);
  f.Read("defaultMediation", defaultMediation);
}

// The server table replaces the authored one as a whole; the two are never merged.
const IntStringDictionary& AudienceAdsManager::CurrentTable() const {
  return cacheInterstitialPositons.empty() ? defaultInterstitialPositons : cacheInterstitialPositons;
}

void AudienceAdsManager::LoadInterstitialData(const nlohmann::json& listInsterstitialJson) {
  // Cleared before the data is checked, so an empty or malformed list brings the authored table
  // back. The interstitial interval restarts in that case too.
  cacheInterstitialPositons.clear();
  lastTimeWatchInterstitial = NowMilliseconds();
  if (!listInsterstitialJson.is_array() || listInsterstitialJson.empty()) {
    Console::Log("LoadInterstitialData: no interstitial placements in the audience data");
    return;
  }
  for (const nlohmann::json& element : listInsterstitialJson) {
    if (!element.is_object()) {
      Console::LogError("LoadInterstitialData: skipped a placement that is not an object: " + DumpOutside(element));
      continue;
    }
    // Read everything first, so a malformed element changes nothing.
    int32_t positionId = ReadInt(element, "positionId");
    auto nameIt = element.find("name");
    std::string name = nameIt != element.end() && nameIt->is_string() ? nameIt->get<std::string>() : std::string();
    int32_t interval = ReadInt(element, "interval");
    int32_t first = ReadInt(element, "firstDelay");
    int32_t reward = ReadInt(element, "rewardVideoInterval");
    int32_t inGame = ReadInt(element, "intervalInGame", DEFAULT_INTERVAL_IN_GAME);
    auto mediationsIt = element.find("mediations");

    // The timers and weights are shared by all placements, so the last valid element wins:
    // intervals of 30 and then 60 leave 60 for both.
    timeInterval = interval;
    firstDelay = first;
    timeReward = reward;
    mediations = mediationsIt != element.end() ? *mediationsIt : nlohmann::json();
    timeIntervalInGame = inGame;
    // Set once only, so loading again does not restart the first delay.
    if (timeInit == -1) timeInit = NowMilliseconds();
    // For a repeated number the first name stays, although the timers of the later element have
    // already been applied.
    if (!cacheInterstitialPositons.count(positionId)) {
      Console::LogDebug(Extension::FormatWhole("Add position {0}", {positionId}));
      cacheInterstitialPositons.emplace(positionId, name);
    }
  }
  loadInterstialDataDone = true;
}

// Draws one network at random in proportion to its weight and passes it on, as a list of one,
// before returning. Weights 20, 0 and 30 give running totals 20, 20 and 50: a draw of 0 to 19
// picks the first candidate, 20 to 49 the third, and the second can't be picked. Without loaded
// weights, or with a total of 0, defaultMediation is the answer.
void AudienceAdsManager::InitMediation(const std::function<void(const std::vector<std::string>&)>& onCompleteCallBack) {
  std::string answer = defaultMediation;
  if (loadInterstialDataDone && mediations.is_object()) {
    Console::LogDebug("InitMediation " + DumpOutside(mediations));
    std::vector<int64_t> running;
    int64_t total = 0;
    for (const std::string& candidate : MediationCandidates()) {
      // A negative weight would let the walk below skip every candidate; it counts as no weight.
      int64_t weight = ReadInt(mediations, candidate.c_str());
      if (weight < 0) weight = 0;
      total += weight;
      running.push_back(total);
      Console::LogDebug("InitMediation " + std::to_string(total));
    }
    if (total != 0) {
      int64_t r = static_cast<int64_t>(Random::Global().NextDouble() * static_cast<double>(total));
      // Keeps the draw below the last running total, so the walk always finds a candidate.
      if (r >= total) r = total - 1;
      Console::LogDebug("InitMediation rate " + std::to_string(r));
      for (size_t i = 0; i < running.size(); ++i) {
        if (running[i] > r) {
          answer = MediationCandidates()[i];
          break;
        }
      }
    }
  }
  Console::Log("InitMediation netw " + answer);
  if (onCompleteCallBack) onCompleteCallBack({answer});
}

// Answers only whether an interstitial may show now; it does not restart the interval, which is
// left to whoever records the showing. Placement 0 is always refused, before any timer is touched.
bool AudienceAdsManager::CheckShowInterstitial(int32_t positionId) {
  if (positionId == 0) return false;
  double now = NowMilliseconds();
  // On a first check with unset times both clocks start now, so a positive interval or first delay
  // refuses that check.
  if (lastTimeWatchInterstitial == -1) lastTimeWatchInterstitial = now;
  if (timeInit == -1) timeInit = now;

  bool allowedHere = CurrentTable().count(positionId) != 0;
  double sinceInter = Extension::DeltaSecond(now, lastTimeWatchInterstitial);
  double sinceInit = Extension::DeltaSecond(now, timeInit);
  // Placement 1 has its own interval, used here and again for the wait after a rewarded video.
  bool intervalOk = sinceInter >= (positionId == 1 ? timeIntervalInGame : timeInterval);

  bool rewardBlocks = false;
  if (lastTimeWatchReward > -1) {
    double sinceReward = Extension::DeltaSecond(now, lastTimeWatchReward);
    Console::LogDebug("TimecountReward = " + SecondsText(sinceReward) + ", timeReward = " + std::to_string(timeReward));
    // With timeReward 30, a placement other than 1 is blocked 20 seconds after the video. At 30
    // seconds it passes, and the mark is cleared so later checks skip this test.
    if (sinceReward < (positionId == 1 ? timeIntervalInGame : timeReward)) {
      rewardBlocks = true;
    } else {
      lastTimeWatchReward = -1;
    }
  }
  Console::LogDebug(std::string("Check Audience: ") + BoolText(allowedHere) + " " + BoolText(intervalOk) +
                    ", timeCount = " + SecondsText(sinceInter) + ", timeFromFirstInit = " + SecondsText(sinceInit));
  // The interval is met on the exact second, but the first delay must be exceeded: with firstDelay
  // 60, exactly 60 seconds is still refused.
  if (allowedHere && intervalOk && sinceInit > firstDelay && !rewardBlocks) {
    Console::LogDebug("Check Audience: true");
    return true;
  }
  Console::LogDebug(std::string("Check Audience: false, showreward ") + BoolText(rewardBlocks) + ", firstDelay " +
                    std::to_string(firstDelay) + " ");
  return false;
}

// Looks only at whether the pause placement is in the table in force; no timer is consulted.
bool AudienceAdsManager::CheckCanShowPauseAds() {
  if (!cacheInterstitialPositons.empty()) {
    bool contains = cacheInterstitialPositons.count(INTER_PAUSE_GAME_POSITION) != 0;
    Console::LogDebug(std::string("check contain pause ad") + BoolText(contains));
    return contains;
  }
  return defaultInterstitialPositons.count(INTER_PAUSE_GAME_POSITION) != 0;
}

std::string AudienceAdsManager::GetPositionName(int32_t positionId) const {
  const IntStringDictionary& table = CurrentTable();
  auto it = table.find(positionId);
  // "None" means the number is not in the table. A server placement without a text name gives an
  // empty string instead.
  return it != table.end() ? it->second : std::string("None");
}

// A preference never saved reads as off.
bool AudienceAdsManager::IsShowSplash() { return SDKPrefs::GetInt(PREF_SHOW_SPLASH, 0) == 1; }
void AudienceAdsManager::SetShowSplash(bool value) { SDKPrefs::SetInt(PREF_SHOW_SPLASH, value ? 1 : 0); }
