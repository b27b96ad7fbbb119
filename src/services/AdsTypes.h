// The vocabulary of the advert layer shared by the controller, the network adapters and analytics: advert
// kinds, request stages, how the network configuration is obtained, the placement ids, and the network
// configuration record read from the remote key "ads_config".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class AdType : int32_t { videorewarded = 0, inter = 1, banner = 2, native = 3 };

enum class AdRequestType : int32_t {
  request = 0,
  load = 1,
  loadsuccess = 2,
  loadfail = 3,
  show = 4,
  canreachreward = 5,
  impression = 6,
  clickad = 7
};

enum class GettingConfigMethod : int32_t {
  SERVER_ORVANE = 0,  // network choice and interstitial rules come from the game-services server
  REMOTE_CONFIG = 1   // they come from the remote configuration ("ads_config")
};

enum class AdsNetworkIndexType : int32_t { WATER_FALL = 0, RANDOM = 1 };

// Member names as analytics reports them ("videorewarded", "inter", ...); "" for a value out of range.
const char* AdTypeName(AdType type);
const char* AdRequestTypeName(AdRequestType type);

// Interstitial placement ids. Every screen passes INTER_IN_GAME_POSITION; the pause placement's presence in
// the placement table enables the return-from-pause rule.
struct ValueConstants {
  static constexpr int32_t INTER_IN_GAME_POSITION = 1;
  static constexpr int32_t INTER_PAUSE_GAME_POSITION = 2;
  static constexpr int32_t INTER_BACK_APP_POSITION = 3;
};

// The advert network configuration of the remote key "ads_config". Members missing from the JSON keep the
// defaults below.
struct AdsNetworksConfig {
  AdsNetworkIndexType indexType = AdsNetworkIndexType::RANDOM;
  int64_t delayToFirstInter = 60;        // seconds after the first launch with no interstitial
  int64_t interInterval = 25;            // seconds between interstitials
  int64_t interDelayAfterRewarded = 20;  // seconds between a rewarded video and the next interstitial
  std::vector<std::string> positions;
  std::vector<std::string> adNetworks{"ironsource", "maxapplovin"};
  std::vector<float> adsNetworksShowRate{0.5f, 0.5f};
  std::vector<std::string> logNetwork{"firebase"};

  // The record as a JSON object, members in declaration order.
  std::string ToJson() const;
  // Parses a JSON object into `out` (starting from the defaults). False, with `error` set and `out` left
  // at the defaults, when the text is not an object or a member has the wrong type.
  static bool FromJson(std::string_view text, AdsNetworksConfig& out, std::string& error);
};
