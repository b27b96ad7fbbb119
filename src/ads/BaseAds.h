// The base of every advert network adapter: a scene component with the operations the ads controller
// calls and the state flags it reads. The base itself never has an advert and refuses every show, which is
// what the placeholder adapter and the name-only adapters rely on.
#pragma once

#include <memory>
#include <string>

#include "platform/scene/Component.h"

class IAdsListener;

class BaseAds : public Component {
 public:
  IAdsListener* adsListener = nullptr;
  bool sdkInitialized = false;
  bool validated = false;  // the controller chose this adapter
  bool isShownBanner = false;
  bool isBannerLoaded = false;
  bool loadBannerCalled = false;  // the banner has been created once
  bool isInterstitialInitialized = false;
  bool isRewardedVideoInitialized = false;
  bool isInterstitialLoading = false;
  bool isRewardedvideoLoading = false;
  bool isShowInterstitial = false;
  bool isShowRewardedVideo = false;
  bool gotRewarded = false;
  bool isUniqueBaseAds = false;  // the only adapter in use: failed banner loads are retried
  bool isMainMediation = false;  // authored: tried before the other adapters

  virtual bool IsInterstitialAvailable();
  virtual bool IsRewardedVideoAvailable();
  // Stores the listener and clears the state flags (all but validated and isMainMediation).
  virtual void InitAdsNetWork(IAdsListener* listener);
  virtual void InitBanner(bool forceShow);
  virtual void InitInterstitial();
  virtual void InitRewardedVideo();
  virtual void LoadRewardedVideo();
  virtual void LoadInterstitial();
  // True when the adapter accepted the request and will report the outcome through the listener.
  virtual bool ShowRewardedVideo();
  virtual bool ShowInterstitial();
  virtual void ShowBanner(bool visible);
  virtual void ShowOpenAdIfAvailable();
  virtual void OnInterstitialLoaded();
  virtual void OnInterstitialLoadFail();
  virtual std::string GetSource();
  // Whether `sourceCode` names this adapter's network (case-insensitive).
  virtual bool ValidateNetwork(const std::string& sourceCode);
  virtual void SetUniqueAds(bool unique);
  // Shows the app-open advert as soon as one is available.
  virtual void ShowFirstOpenAds();

  // An interstitial or rewarded advert of this adapter is on screen.
  bool HasAdsShowing() const { return isShowInterstitial || isShowRewardedVideo; }
  // Clears the flags InitAdsNetWork clears, keeping isUniqueBaseAds.
  void ResetParams();

  void ReadFields(const Fields& fields) override;

 protected:
  bool isInterstitialLoaded = false;
  bool isRewardedVideoLoaded = false;

  // The retry delay after `attempt` consecutive load failures: 2^min(6, attempt) seconds.
  static float RetryDelaySeconds(int attempt);
  // Whether an interstitial load must not start now (logged): one is on screen, loading or ready. An
  // adapter that never set up its interstitial does so instead, which starts the load itself.
  bool InterstitialLoadRefused();
  // Lower-cased comparison of two network names.
  static bool SameNetwork(const std::string& a, const std::string& b);
  // Expires with the adapter: callbacks that may outlive it (SDK initialisation) check it first.
  std::weak_ptr<void> AliveToken() const { return aliveToken; }

 private:
  std::shared_ptr<int> aliveToken = std::make_shared<int>(0);
};
