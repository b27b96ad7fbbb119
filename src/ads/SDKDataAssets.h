// The settings asset with the outside services' keys, advert unit ids and page addresses
// (assets/settings/SDKDataAssets.json). Members missing from the file keep their built-in values.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "ads/GameSDKSettings.h"
#include "core/Singleton.h"

class SDKDataAssets : public SingletonAsset<SDKDataAssets> {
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
  // The other mobile platform's second-network values: kept with the asset, never copied on this one.
  std::string MaxSdkKeyiOS;
  std::string MAXRewardedAdUnitIdiOS;
  std::string MAXInterstitialAdUnitIdiOS;
  std::string MAXBannerAdUnitIdiOS;

  // Copies the thirteen shared values (policyUrl … OpenAdUnitId) into GameSDKSettings.
  void ParseData() const;

 protected:
  void Read(const Fields& f) override;
};
