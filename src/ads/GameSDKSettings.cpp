// The static copy of the outside services' settings.
#include "ads/GameSDKSettings.h"

void GameSDKSettings::ResetToDefaults() {
  policyUrl = SDKDataDefaults::policyUrl;
  termOfUseUrl = SDKDataDefaults::termOfUseUrl;
  appsflyerKey = SDKDataDefaults::appsflyerKey;
  appleAppId = SDKDataDefaults::appleAppId;
  MaxSdkKey = SDKDataDefaults::MaxSdkKey;
  MAXRewardedAdUnitId = SDKDataDefaults::MAXRewardedAdUnitId;
  MAXInterstitialAdUnitId = SDKDataDefaults::MAXInterstitialAdUnitId;
  MAXBannerAdUnitId = SDKDataDefaults::MAXBannerAdUnitId;
  AdsManagerKey = SDKDataDefaults::AdsManagerKey;
  RewardedAdUnitId = SDKDataDefaults::RewardedAdUnitId;
  InterstitialAdUnitId = SDKDataDefaults::InterstitialAdUnitId;
  BannerAdUnitId = SDKDataDefaults::BannerAdUnitId;
  OpenAdUnitId = SDKDataDefaults::OpenAdUnitId;
}
