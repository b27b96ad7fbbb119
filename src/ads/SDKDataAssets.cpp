// Reading the outside services' settings asset and copying it into GameSDKSettings.
#include "ads/SDKDataAssets.h"

#include <nlohmann/json.hpp>

#include "platform/assets/Fields.h"
#include "platform/base/Console.h"

// Fills the asset's members from its fields and then publishes them to the shared GameSDKSettings
// state in a separate step. Reading alone changes nothing outside this object: the values reach
// their users only once ParseData has run. Each key is spelled exactly like its member, so
// renaming one means changing the asset as well.
void SDKDataAssets::Read(const Fields& f) {
  f.Read("policyUrl", policyUrl);
  f.Read("termOfUseUrl", termOfUseUrl);
  f.Read("appsflyerKey", appsflyerKey);
  f.Read("appleAppId", appleAppId);
  f.Read("MaxSdkKey", MaxSdkKey);
  f.Read("MAXRewardedAdUnitId", MAXRewardedAdUnitId);
  f.Read("MAXInterstitialAdUnitId", MAXInterstitialAdUnitId);
  f.Read("MAXBannerAdUnitId", MAXBannerAdUnitId);
  f.Read("AdsManagerKey", AdsManagerKey);
  f.Read("RewardedAdUnitId", RewardedAdUnitId);
  f.Read("InterstitialAdUnitId", InterstitialAdUnitId);
  f.Read("BannerAdUnitId", BannerAdUnitId);
  f.Read("OpenAdUnitId", OpenAdUnitId);
  f.Read("MaxSdkKeyiOS", MaxSdkKeyiOS);
  f.Read("MAXRewardedAdUnitIdiOS", MAXRewardedAdUnitIdiOS);
  f.Read("MAXInterstitialAdUnitIdiOS", MAXInterstitialAdUnitIdiOS);
  f.Read("MAXBannerAdUnitIdiOS", MAXBannerAdUnitIdiOS);
}

// Must run before an advert adapter starts, since MaxInstances copies its key and unit ids from
// GameSDKSettings in InitAdsNetWork and would not notice a later change. Each call overwrites all
// thirteen settings, including any altered there since.
void SDKDataAssets::ParseData() const {
  GameSDKSettings::State().policyUrl = policyUrl;
  GameSDKSettings::State().termOfUseUrl = termOfUseUrl;
  GameSDKSettings::State().appsflyerKey = appsflyerKey;
  GameSDKSettings::State().appleAppId = appleAppId;
  GameSDKSettings::State().MaxSdkKey = MaxSdkKey;
  GameSDKSettings::State().MAXRewardedAdUnitId = MAXRewardedAdUnitId;
  GameSDKSettings::State().MAXInterstitialAdUnitId = MAXInterstitialAdUnitId;
  GameSDKSettings::State().MAXBannerAdUnitId = MAXBannerAdUnitId;
  GameSDKSettings::State().AdsManagerKey = AdsManagerKey;
  GameSDKSettings::State().RewardedAdUnitId = RewardedAdUnitId;
  GameSDKSettings::State().InterstitialAdUnitId = InterstitialAdUnitId;
  GameSDKSettings::State().BannerAdUnitId = BannerAdUnitId;
  GameSDKSettings::State().OpenAdUnitId = OpenAdUnitId;
}
