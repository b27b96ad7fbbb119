// The adapter over the second advert network's SDK: interstitial, rewarded and banner adverts, each advert
// event reported to analytics and each paid impression reported as revenue.
#pragma once

#include <memory>
#include <string>

#include "ads/BaseAds.h"

class AdNetworkSdk;
class FullScreenAd;
class BannerAd;
struct AdInfo;
struct AdValue;

class MaxInstances : public BaseAds {
 public:
  static constexpr const char* SOURCE = "maxapplovin";

  // Replaced by the second-network settings of GameSDKSettings when the network starts.
  std::string MaxSdkKey = "ENTER_MAX_SDK_KEY_HERE";
  std::string RewardedAdUnitId = "ENTER_REWARD_AD_UNIT_ID_HERE";
  std::string InterstitialAdUnitId = "ENTER_INTERSTITIAL_AD_UNIT_ID_HERE";
  std::string BannerAdUnitId = "ENTER_BANNER_AD_UNIT_ID_HERE";

  int32_t retryInterAttempt = 0;
  int32_t retryRewardedAttemp = 0;
  int32_t retryBannerAttemp = 0;

  bool IsInterstitialAvailable() override;
  bool IsRewardedVideoAvailable() override;
  void InitAdsNetWork(IAdsListener* listener) override;
  void InitBanner(bool forceShow) override;
  void InitInterstitial() override;
  void InitRewardedVideo() override;
  void LoadRewardedVideo() override;
  void LoadInterstitial() override;
  bool ShowRewardedVideo() override;
  bool ShowInterstitial() override;
  void ShowBanner(bool visible) override;
  std::string GetSource() override { return SOURCE; }
  bool ValidateNetwork(const std::string& sourceCode) override;

  // Shows the strip (reloading it first when it holds no advert).
  void LoadBannerInternal();

 private:
  AdNetworkSdk& Sdk() const;
  void OnRevenuePaid(const AdInfo& info, const AdValue& value);

  std::shared_ptr<FullScreenAd> interstitial;
  std::shared_ptr<FullScreenAd> rewarded;
  std::shared_ptr<BannerAd> banner;
};
