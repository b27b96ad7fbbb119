// The callbacks through which advert network adapters report to the ads controller. `source` is the
// adapter's source name or an error message. Adapters call them on the main thread.
#pragma once

#include <string>

class IAdsListener {
 public:
  virtual ~IAdsListener() = default;
  virtual void OnInterstitialLoadFail(const std::string& source) = 0;
  // The interstitial was shown and has closed.
  virtual void OnInterstitialSuccess(const std::string& source) = 0;
  // The interstitial could not be shown.
  virtual void OnInterstitialFail(const std::string& source) = 0;
  virtual void OnRewardedAdsLoadFail(const std::string& source) = 0;
  // The rewarded video closed; the reward is earned only when `gotRewarded` is true.
  virtual void OnRewardedAdsClose(const std::string& source, bool gotRewarded) = 0;
  // The rewarded video could not be shown.
  virtual void OnRewardedAdsFail(const std::string& source) = 0;
  virtual void OnBannerLoadFail(const std::string& source) = 0;
  // The adapter's network SDK finished initialising.
  virtual void OnAllSdkInitalized(const std::string& source) = 0;
};
