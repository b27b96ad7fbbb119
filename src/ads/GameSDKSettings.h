// Keys, advert unit ids and page addresses of the outside services, as one shared copy (one per game
// context) that every service reads. It starts with the built-in values (usable before any asset is read)
// and is overwritten from the settings asset when the advert networks are set up (SDKDataAssets::ParseData).
#pragma once

#include <string>

// The built-in values, shared by GameSDKSettings and a fresh SDKDataAssets so the two never disagree.
// They are local development values in the forms the real services expect.
struct SDKDataDefaults {
  static constexpr const char* policyUrl = "https://spirebound.example/privacy";
  static constexpr const char* termOfUseUrl = "https://spirebound.example/terms";
  static constexpr const char* appsflyerKey = "SpbLocalDevKey00000000";  // 22 characters
  static constexpr const char* appleAppId = "1000000001";                // 10 digits
  static constexpr const char* MaxSdkKey =
      "SpireboundLocalMaxSdkKey00000000000000000000000000000000000000000000000000000000000000";  // 86 characters
  static constexpr const char* MAXRewardedAdUnitId = "5b1d2c3e4f5a6b70";
  static constexpr const char* MAXInterstitialAdUnitId = "5b1d2c3e4f5a6b71";
  static constexpr const char* MAXBannerAdUnitId = "5b1d2c3e4f5a6b72";
  static constexpr const char* AdsManagerKey = "";
  static constexpr const char* RewardedAdUnitId = "";
  static constexpr const char* InterstitialAdUnitId = "";
  static constexpr const char* BannerAdUnitId = "";
  static constexpr const char* OpenAdUnitId = "ca-app-pub-1000000000000001/1000000001";
};

class GameSDKSettings {
 public:
  std::string policyUrl = SDKDataDefaults::policyUrl;
  std::string termOfUseUrl = SDKDataDefaults::termOfUseUrl;
  std::string appsflyerKey = SDKDataDefaults::appsflyerKey;
  std::string appleAppId = SDKDataDefaults::appleAppId;
  std::string MaxSdkKey = SDKDataDefaults::MaxSdkKey;
  std::string MAXRewardedAdUnitId = SDKDataDefaults::MAXRewardedAdUnitId;
  std::string MAXInterstitialAdUnitId = SDKDataDefaults::MAXInterstitialAdUnitId;
  std::string MAXBannerAdUnitId = SDKDataDefaults::MAXBannerAdUnitId;
  std::string AdsManagerKey = SDKDataDefaults::AdsManagerKey;
  std::string RewardedAdUnitId = SDKDataDefaults::RewardedAdUnitId;
  std::string InterstitialAdUnitId = SDKDataDefaults::InterstitialAdUnitId;
  std::string BannerAdUnitId = SDKDataDefaults::BannerAdUnitId;
  std::string OpenAdUnitId = SDKDataDefaults::OpenAdUnitId;

  // The copy of the current game context.
  static GameSDKSettings& State();
};
