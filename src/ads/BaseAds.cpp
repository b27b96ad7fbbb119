// The base adapter: state flags and the do-nothing behaviour of a network that never has an advert.
#include "ads/BaseAds.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/assets/Fields.h"
#include "platform/base/Console.h"

// Supplies defaults that a network's adapter overrides where it has something to offer:
// availability queries return the stored flags, shows return false and loads do nothing.
// InitAdsNetWork belongs first, because it wipes the flags that later calls set. The protected
// helpers hold rules shared by adapters: InterstitialLoadRefused decides whether a load may start,
// and RetryDelaySeconds spaces out the attempts after failures.
bool BaseAds::IsInterstitialAvailable() { return isInterstitialLoaded; }
bool BaseAds::IsRewardedVideoAvailable() { return isRewardedVideoLoaded; }

void BaseAds::InitAdsNetWork(IAdsListener* listener) {
  adsListener = listener;
  ResetParams();
  // ResetParams leaves this flag alone, so SetUniqueAds must be called after InitAdsNetWork to
  // have an effect.
  isUniqueBaseAds = false;
}

void BaseAds::InitBanner(bool) {}
void BaseAds::InitInterstitial() {}
void BaseAds::InitRewardedVideo() {}
void BaseAds::LoadRewardedVideo() {}
void BaseAds::LoadInterstitial() {}
bool BaseAds::ShowRewardedVideo() { return false; }
bool BaseAds::ShowInterstitial() { return false; }
void BaseAds::ShowBanner(bool) {}
void BaseAds::ShowOpenAdIfAvailable() {}
void BaseAds::OnInterstitialLoaded() {}
void BaseAds::OnInterstitialLoadFail() {}
std::string BaseAds::GetSource() { return "BaseAds"; }
bool BaseAds::ValidateNetwork(const std::string&) { return false; }

void BaseAds::SetUniqueAds(bool unique) {
  Console::LogDebug(GetSource() + " is unique ads " + (unique ? "True" : "False"));
  isUniqueBaseAds = unique;
}

void BaseAds::ShowFirstOpenAds() {}

void BaseAds::ResetParams() {
  sdkInitialized = false;
  isShownBanner = false;
  isBannerLoaded = false;
  loadBannerCalled = false;
  isInterstitialInitialized = false;
  isRewardedVideoInitialized = false;
  isInterstitialLoaded = false;
  isRewardedVideoLoaded = false;
  isInterstitialLoading = false;
  isRewardedvideoLoading = false;
  isShowInterstitial = false;
  isShowRewardedVideo = false;
  gotRewarded = false;
}

void BaseAds::ReadFields(const Fields& fields) {
  Component::ReadFields(fields);
  fields.Read("isMainMediation", isMainMediation);
}

// The clamp keeps the exponent between 0 and 6: attempt 1 gives 2 seconds, 3 gives 8, and 6 or
// more give 64.
float BaseAds::RetryDelaySeconds(int attempt) {
  return static_cast<float>(std::pow(2.0, std::min(6, std::max(0, attempt))));
}

bool BaseAds::SameNetwork(const std::string& a, const std::string& b) {
  // The size test must come first, since std::equal reads b for the full length of a. The casts
  // matter because std::tolower is undefined for negative characters.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool BaseAds::InterstitialLoadRefused() {
  if (!isInterstitialInitialized) {
    // An overriding InitInterstitial can call LoadInterstitial itself, so the caller is still told
    // to stop; otherwise the same object would be loaded twice.
    InitInterstitial();
    return true;
  }
  if (isShowInterstitial) {
    Console::LogDebug("LoadInterstitial Fail isShowInterstitial");
    return true;
  }
  if (isInterstitialLoading) {
    Console::LogDebug("LoadInterstitial Fail isInterstitialLoading");
    return true;
  }
  if (IsInterstitialAvailable()) {
    Console::LogDebug("LoadInterstitial Fail IsInterstitialAvailable");
    return true;
  }
  return false;
}
