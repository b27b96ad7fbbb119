// The interstitial rules used when adverts are configured by the game-services server: the placement
// table (which placements may show an interstitial), the intervals and delays between adverts, and the
// weighted choice of the advert network. Defaults come from assets/settings/AudienceAdsManager.json; the
// server's audience data replaces them at run time (nothing is written back). Timestamps are milliseconds
// since 1970 taken from the cheat-resistant clock; -1 means "never".
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/Singleton.h"

// Placement id → placement name.
using IntStringDictionary = std::map<int32_t, std::string>;

class AudienceAdsManager : public SingletonAsset<AudienceAdsManager> {
 public:
  // The placement of the interstitial shown on return from a pause.
  static constexpr int32_t INTER_PAUSE_GAME_POSITION = 2;
  // timeIntervalInGame when a server placement does not give "intervalInGame".
  static constexpr int32_t DEFAULT_INTERVAL_IN_GAME = 120;
  // Candidate networks of the weighted choice, in the order their weights accumulate.
  static const std::vector<std::string>& MediationCandidates();

  IntStringDictionary defaultInterstitialPositons;
  IntStringDictionary cacheInterstitialPositons;
  int32_t timeInterval = 25;       // seconds between interstitials at placements other than 1
  int32_t timeIntervalInGame = 0;  // seconds between interstitials at placement 1 (and after a rewarded)
  int32_t firstDelay = 60;         // seconds after the rules were first used
  int32_t timeReward = 20;         // seconds after a rewarded video, placements other than 1
  double lastTimeWatchInterstitial = -1;
  double lastTimeWatchReward = -1;  // -1: no rewarded delay running
  double timeInit = -1;
  std::string defaultMediation = "ironsource";
  nlohmann::json mediations;  // null until the server gives weights
  bool loadInterstialDataDone = false;

  // Applies the server's "interstitials" array: a fresh placement table, the interval values of the last
  // element, the network weights. An absent or empty list only resets the table and the interstitial clock.
  void LoadInterstitialData(const nlohmann::json& listInsterstitialJson);
  // Chooses one advert network (weighted by the server's data when applied, else defaultMediation) and
  // calls back with a one-name list.
  void InitMediation(const std::function<void(const std::vector<std::string>&)>& onCompleteCallBack);
  // The interstitial gate: placement allowed, interval, first delay and rewarded delay all satisfied.
  bool CheckShowInterstitial(int32_t positionId);
  // Whether the current placement table holds the pause placement.
  bool CheckCanShowPauseAds();
  // The current table's name for the placement, or "None".
  std::string GetPositionName(int32_t positionId) const;

  // Milliseconds timestamp of the cheat-resistant clock's now.
  static double NowMilliseconds();

 protected:
  void Read(const Fields& f) override;

 private:
  // The server's table once it has entries, else the default one.
  const IntStringDictionary& CurrentTable() const;
  // Kept in the preference store; nothing in the game reads it yet.
  static bool IsShowSplash();
  static void SetShowSplash(bool value);
};
