// Keys, advert unit ids and page addresses of the outside services, as one static copy that every service
// reads. It starts with the built-in values (usable before any asset is read) and is overwritten from the
// settings asset when the advert networks are set up (SDKDataAssets::ParseData).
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
  static inline std::string policyUrl = SDKDataDefaults::policyUrl;
  static inline std::string termOfUseUrl = SDKDataDefaults::termOfUseUrl;
  static inline std::string appsflyerKey = SDKDataDefaults::appsflyerKey;
  static inline std::string appleAppId = SDKDataDefaults::appleAppId;
  static inline std::string MaxSdkKey = SDKDataDefaults::MaxSdkKey;
  static inline std::string MAXRewardedAdUnitId = SDKDataDefaults::MAXRewardedAdUnitId;
  static inline std::string MAXInterstitialAdUnitId = SDKDataDefaults::MAXInterstitialAdUnitId;
  static inline std::string MAXBannerAdUnitId = SDKDataDefaults::MAXBannerAdUnitId;
  static inline std::string AdsManagerKey = SDKDataDefaults::AdsManagerKey;
  static inline std::string RewardedAdUnitId = SDKDataDefaults::RewardedAdUnitId;
  static inline std::string InterstitialAdUnitId = SDKDataDefaults::InterstitialAdUnitId;
  static inline std::string BannerAdUnitId = SDKDataDefaults::BannerAdUnitId;
  static inline std::string OpenAdUnitId = SDKDataDefaults::OpenAdUnitId;

  // Puts every value back to its built-in value (tests).
  static void ResetToDefaults();
};
