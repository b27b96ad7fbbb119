// The adapter over the first advert network's SDK: interstitial, rewarded and banner adverts, and the
// app-open advert (held at most 4 hours, shown after the loading screen and on return from the background).
#pragma once

#include <memory>
#include <string>

#include "ads/BaseAds.h"
#include "platform/clock/DateTime.h"

class AdNetworkSdk;
class FullScreenAd;
class BannerAd;

class GoogleAdsInstances : public BaseAds {
 public:
  static constexpr const char* SOURCE = "googleadsmanager";
  // How long a loaded app-open advert stays usable.
  static constexpr double OPEN_AD_LIFETIME_HOURS = 4;

  // --- authored fields ---
  std::string AdsManagerKey = "ENTER_MAX_SDK_KEY_HERE";
  std::string RewardedAdUnitId = "ENTER_REWARD_AD_UNIT_ID_HERE";
  std::string InterstitialAdUnitId = "ENTER_INTERSTITIAL_AD_UNIT_ID_HERE";
  std::string BannerAdUnitId = "ENTER_BANNER_AD_UNIT_ID_HERE";
  std::string OpenAdUnitId = "ENTER_OPEN_AD_UNIT_ID_HERE";  // replaced by the app-open setting at start

  int32_t retryInterAttempt = 0;
  int32_t retryRewardedAttemp = 0;
  int32_t retryBannerAttemp = 0;
  bool isShowingAd = false;  // the app-open advert is on screen
  DateTime loadTime;         // UTC time the held app-open advert was loaded
  bool firstOpenAds = false;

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
  void ShowOpenAdIfAvailable() override;
  std::string GetSource() override { return SOURCE; }
  bool ValidateNetwork(const std::string& sourceCode) override;
  void ShowFirstOpenAds() override;

  // Requests the banner advert and shows the strip.
  void LoadBannerInternal();
  // Requests an app-open advert unless a usable one is held.
  void LoadOpenAd();
  // An app-open advert is held and was loaded less than 4 hours ago.
  bool IsAdAvailable() const;
  // The application went to the background or came back.
  void OnAppStateChanged(bool foreground);

  void ReadFields(const Fields& fields) override;

 protected:
  void OnDestroy() override;

 private:
  AdNetworkSdk& Sdk() const;
  void OnSdkInitialized(bool succeeded, const std::string& message,
                        const std::vector<std::pair<std::string, bool>>& adapters);

  std::shared_ptr<FullScreenAd> interstitial;
  std::shared_ptr<FullScreenAd> rewarded;
  std::shared_ptr<BannerAd> bannerView;
  std::shared_ptr<FullScreenAd> appOpenAd;       // the held app-open advert (null: none)
  std::shared_ptr<FullScreenAd> appOpenLoading;  // the one being loaded
  uint64_t appStateSubscription = 0;
  bool appOpenHandlersAttached = false;
};
