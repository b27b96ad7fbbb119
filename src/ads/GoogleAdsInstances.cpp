// The first advert network's adapter. Its rewarded objects are used once (a new one per load), its
// interstitial object is re-created after every close, and it alone owns the app-open advert.
#include "ads/GoogleAdsInstances.h"

#include <nlohmann/json.hpp>

#include "ads/AdsController.h"
#include "ads/GameSDKSettings.h"
#include "ads/IAdsListener.h"
#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/clock/CheatClock.h"
#include "platform/outside/ads/AdNetworks.h"
#include "platform/outside/ads/AppStateEventNotifier.h"

namespace {
// Drives one network's advert formats through SDK objects whose events update the flags of BaseAds
// and report outcomes to the listener. InitAdsNetWork starts the SDK; a successful start requests
// the app-open advert and notifies the listener. Interstitial and rewarded adverts follow one
// cycle: the Init method creates the object, attaches its handlers and starts the load, and a
// close or failure schedules a later load that builds a fresh object. Show methods return before
// the outcome is known. App-open adverts use two slots, one for the request in progress and one
// for the advert that is ready.
constexpr float kGoogleReloadAfterCloseSeconds = 0.2f;

const char* TrueFalseText(bool b) { return b ? "True" : "False"; }

std::string DescribeFailure(const std::string& unit, const AdError& e, const std::string& network) {
  return unit + ", " + e.message + ", " + AdErrorCodeName(e.code) + ", " + network;
}

Routine AfterInit(GoogleAdsInstances* self) {
  self->LoadOpenAd();
  co_await WaitForSeconds(0.2f);
}
}  // namespace

AdNetworkSdk& GoogleAdsInstances::Sdk() const { return AdNetworks::First(); }

bool GoogleAdsInstances::ValidateNetwork(const std::string& sourceCode) {
  bool ok = SameNetwork(sourceCode, SOURCE);
  Console::LogDebug(std::string(" ValidateNetwork ") + sourceCode + " " + TrueFalseText(ok));
  return ok;
}

void GoogleAdsInstances::InitAdsNetWork(IAdsListener* listener) {
  BaseAds::InitAdsNetWork(listener);
  Console::Log("InitAdsNetWork googleadsmanager");
  // Copied on each initialisation, so the shared settings must be filled in before this call for
  // their value to be used.
  OpenAdUnitId = GameSDKSettings::State().OpenAdUnitId;
  // Zero means not subscribed. The test keeps a repeated initialisation from adding a second
  // handler, which would react twice to each return to the foreground.
  if (appStateSubscription == 0)
    appStateSubscription = AppStateEventNotifier::AppStateChanged().Add(
        [this](AppState state) { OnAppStateChanged(state == AppState::Foreground); });
  // The SDK may answer after this adapter is gone. The lambda holds a weak token and tests it
  // before touching the captured pointer.
  std::weak_ptr<void> alive = AliveToken();
  Sdk().Initialize(AdsManagerKey, [this, alive](const AdNetworkInitStatus& status) {
    if (alive.expired()) return;
    OnSdkInitialized(status.succeeded, status.message, status.adapters);
  });
  Console::Log("[SDK] Ads initialized");
}

void GoogleAdsInstances::OnSdkInitialized(bool succeeded, const std::string& message,
                                          const std::vector<std::pair<std::string, bool>>& adapters) {
  Console::LogDebug("MobileAds init " + message + ", sdk init: " + TrueFalseText(succeeded));
  if (!succeeded) {
    // An SDK that did not start has no adverts: the adapter stays uninitialised rather than claim otherwise.
    Console::LogError("googleadsmanager: the advert SDK failed to initialise: " + message);
    return;
  }
  StartCoroutine(AfterInit(this));
  // Set before the listener is told, so a listener that reads the flag during the call sees true.
  sdkInitialized = true;
  if (adsListener) adsListener->OnAllSdkInitalized(SOURCE);
  Console::LogDebug("Adapter: number " + std::to_string(adapters.size()));
  for (const auto& [name, ready] : adapters)
    Console::LogDebug("Adapter: " + name + (ready ? " is initialized." : " not ready."));
}

// --- interstitial ---------------------------------------------------------------------------------------

bool GoogleAdsInstances::IsInterstitialAvailable() {
  // The base flag is refreshed from the SDK object on each query, so it can be stale between
  // calls. With no object yet the answer is false.
  isInterstitialLoaded = interstitial && interstitial->IsReady();
  return isInterstitialLoaded;
}

void GoogleAdsInstances::InitInterstitial() {
  if (isInterstitialInitialized) return;
  // Replaces the object of the previous cycle. Its handlers are not carried over, which is why
  // they are all attached again below.
  interstitial = Sdk().CreateInterstitial(InterstitialAdUnitId);
  interstitial->loaded.Add([this](const AdInfo&) {
    Console::LogDebug("inter loaded");
    isInterstitialLoading = false;
    retryInterAttempt = 0;
  });
  interstitial->loadFailed.Add([this](const AdError& e) {
    Console::Log("Inter AdFailedEvent, " + DescribeFailure(InterstitialAdUnitId, e, Sdk().Name()));
    // With this flag cleared, the scheduled LoadInterstitial goes through InterstitialLoadRefused
    // into InitInterstitial and so works on a new object.
    isInterstitialInitialized = false;
    isInterstitialLoading = false;
    ++retryInterAttempt;
    // The counter is raised first, so the first failure waits 2 seconds, the second 4, and the
    // sixth and later ones 64. If something else has started a load by then, the retry is refused.
    AdsController::StartAction(
        *this, [this] { LoadInterstitial(); }, RetryDelaySeconds(retryInterAttempt));
  });
  interstitial->displayFailed.Add([this](const AdInfo&, const AdError&) {
    isInterstitialInitialized = false;
    isShowInterstitial = false;
    if (adsListener) adsListener->OnInterstitialFail("googleadsmanager InterstitialAdShowFailed");
    // The reload is delayed rather than called directly, since it replaces the very object whose
    // event is being handled here.
    AdsController::StartAction(
        *this, [this] { LoadInterstitial(); }, kGoogleReloadAfterCloseSeconds);
  });
  interstitial->hidden.Add([this](const AdInfo&) {
    isInterstitialInitialized = false;
    isShowInterstitial = false;
    // Success is reported when the advert closes, not when it appears. The showing flag is already
    // clear by then, so the listener sees no advert on screen.
    if (adsListener) adsListener->OnInterstitialSuccess(SOURCE);
    AdsController::StartAction(
        *this, [this] { LoadInterstitial(); }, kGoogleReloadAfterCloseSeconds);
  });
  interstitial->revenuePaid.Add([](const AdInfo&, const AdValue&) { Console::LogDebug("HandleOnPaidEvent "); });
  interstitial->displayed.Add([this](const AdInfo&) { isShowInterstitial = true; });
  // Must be set before the load: otherwise InterstitialLoadRefused would call InitInterstitial
  // again and the two would recurse without end.
  isInterstitialInitialized = true;
  LoadInterstitial();
}

void GoogleAdsInstances::LoadInterstitial() {
  // On first use this check itself runs InitInterstitial, whose nested LoadInterstitial does the
  // loading; the outer call then ends here.
  if (InterstitialLoadRefused()) return;
  Console::LogDebug("LoadInterstitial googleadsmanager");
  interstitial->Load();
  isInterstitialLoading = true;
}

bool GoogleAdsInstances::ShowInterstitial() {
  if (!isInterstitialInitialized) {
    // The first request only starts the setup and its load. The caller gets false and has to ask
    // again later.
    InitInterstitial();
    return false;
  }
  if (!IsInterstitialAvailable()) {
    Console::LogDebug("Inter is Not Ready googleadsmanager");
    return false;
  }
  interstitial->Show();
  return true;
}

// --- rewarded -------------------------------------------------------------------------------------------

bool GoogleAdsInstances::IsRewardedVideoAvailable() {
  // Asks the SDK object each time and keeps the answer in the base flag; a missing object counts
  // as unavailable.
  isRewardedVideoLoaded = rewarded && rewarded->IsReady();
  return isRewardedVideoLoaded;
}

void GoogleAdsInstances::InitRewardedVideo() {
  if (isRewardedVideoInitialized) return;
  rewarded = Sdk().CreateRewarded(RewardedAdUnitId);
  rewarded->loaded.Add([this](const AdInfo&) {
    Console::LogDebug("GG ads reward loaded");
    // Cleared although the load succeeded: the flag guards only the current load, so the next
    // LoadRewardedVideo that passes its checks builds a new object. Until then the loaded video is
    // protected by IsRewardedVideoAvailable.
    isRewardedVideoInitialized = false;
    isRewardedvideoLoading = false;
    retryRewardedAttemp = 0;
  });
  rewarded->loadFailed.Add([this](const AdError&) {
    isRewardedVideoInitialized = false;
    isRewardedvideoLoading = false;
    ++retryRewardedAttemp;
    // Same spacing as for interstitials: 2 seconds after the first failure, doubling up to 64. A
    // successful load sets the counter back to zero.
    AdsController::StartAction(
        *this, [this] { LoadRewardedVideo(); }, RetryDelaySeconds(retryRewardedAttemp));
  });
  rewarded->displayed.Add([this](const AdInfo&) {
    isRewardedVideoInitialized = false;
    // Keeps LoadRewardedVideo from replacing the object while its video is on screen.
    isShowRewardedVideo = true;
  });
  rewarded->displayFailed.Add([this](const AdInfo&, const AdError&) {
    isRewardedVideoInitialized = false;
    isShowRewardedVideo = false;
    isRewardedvideoLoading = false;
    if (adsListener) adsListener->OnRewardedAdsFail("googleadsmanager_RewardedVideoAdShowFailed");
    AdsController::StartAction(
        *this, [this] { LoadRewardedVideo(); }, kGoogleReloadAfterCloseSeconds);
  });
  rewarded->hidden.Add([this](const AdInfo&) {
    isRewardedVideoInitialized = false;
    isShowRewardedVideo = false;
    // Passes on whether the reward event has arrived by the time of closing; a video closed early
    // reports false.
    if (adsListener) adsListener->OnRewardedAdsClose(SOURCE, gotRewarded);
    AdsController::StartAction(
        *this, [this] { LoadRewardedVideo(); }, kGoogleReloadAfterCloseSeconds);
  });
  rewarded->rewardReceived.Add([this](const AdInfo&) {
    isRewardedVideoInitialized = false;
    gotRewarded = true;
  });
  rewarded->revenuePaid.Add([](const AdInfo&, const AdValue&) { Console::LogDebug("HandleRewardPaidEvent"); });
  rewarded->impression.Add([](const AdInfo&) { Console::LogDebug("HandleOnRewardRecodImpression"); });
  // Set before the load so that the nested LoadRewardedVideo goes straight to loading this object
  // instead of creating another.
  isRewardedVideoInitialized = true;
  LoadRewardedVideo();
}

void GoogleAdsInstances::LoadRewardedVideo() {
  // A loaded video is kept: re-creating the object first would throw it away.
  if (IsRewardedVideoAvailable() || isShowRewardedVideo || isRewardedvideoLoading) return;
  if (!isRewardedVideoInitialized) InitRewardedVideo();  // which loads the new object
  // The checks are repeated because InitRewardedVideo may just have started the load. Without them
  // the new object would be loaded a second time.
  if (isShowRewardedVideo || isRewardedvideoLoading || IsRewardedVideoAvailable()) return;
  Console::LogDebug("LoadRewadedVideo googleadsmanager");
  rewarded->Load();
  isRewardedvideoLoading = true;
}

bool GoogleAdsInstances::ShowRewardedVideo() {
  // Cleared before each attempt, even one that is then refused, so a reward from an earlier video
  // cannot be credited to this one.
  gotRewarded = false;
  if (!IsRewardedVideoAvailable()) {
    Console::LogDebug("RewadedVideo is Not Ready googleadsmanager");
    return false;
  }
  Console::LogDebug("ShowRewardedAd googleadsmanager");
  rewarded->Show();
  return true;
}

// --- banner ---------------------------------------------------------------------------------------------

void GoogleAdsInstances::InitBanner(bool forceShow) {
  if (loadBannerCalled) {
    // The banner is created once; asking again only (re)loads it when told to show.
    if (forceShow) LoadBannerInternal();
    return;
  }
  loadBannerCalled = true;
  bannerView = Sdk().CreateBanner(BannerAdUnitId, BannerPosition::Bottom);
  bannerView->loaded.Add([this](const AdInfo&) {
    Console::LogDebug("OnBannerAdLoadedEvent");
    isBannerLoaded = true;
    retryBannerAttemp = 0;
  });
  bannerView->loadFailed.Add([this](const AdError& e) {
    Console::Log("OnBannerAdFailedEvent, " + DescribeFailure(BannerAdUnitId, e, Sdk().Name()));
    isBannerLoaded = false;
    // The listener hears of each failure, while the retry below runs only for a sole adapter.
    if (adsListener) adsListener->OnBannerLoadFail(SOURCE);
    if (isUniqueBaseAds) {
      ++retryBannerAttemp;
      AdsController::StartAction(
          *this, [this] { LoadBannerInternal(); }, RetryDelaySeconds(retryBannerAttemp));
    }
  });
  bannerView->opened.Add([](const AdInfo&) { Console::LogDebug("OnBannerHandleAdOpening"); });
  bannerView->closed.Add([](const AdInfo&) { Console::LogDebug("OnBannerHandleAdClosed"); });
  bannerView->revenuePaid.Add([](const AdInfo&, const AdValue&) { Console::LogDebug("OnBannerHandleAdPaid"); });
  if (forceShow) LoadBannerInternal();
}

void GoogleAdsInstances::LoadBannerInternal() {
  // Does nothing until InitBanner has created the view. A load also makes the banner visible,
  // retries included.
  if (!bannerView) return;
  bannerView->Load();
  ShowBanner(true);
}

void GoogleAdsInstances::ShowBanner(bool visible) {
  // Recorded even when no view exists, so the flag tells what was asked for, not what is on
  // screen.
  isShownBanner = visible;
  if (!bannerView) return;
  if (visible)
    bannerView->Show();
  else
    bannerView->Hide();
}

// --- app-open advert ------------------------------------------------------------------------------------

bool GoogleAdsInstances::IsAdAvailable() const {
  if (!appOpenAd) return false;
  // Age counts from the moment the load finished, not from the request. An age equal to the
  // lifetime already counts as expired.
  double age = DateTime::SecondsBetween(CheatClock::Global().UtcNow(), loadTime);
  return age < OPEN_AD_LIFETIME_HOURS * 3600;
}

void GoogleAdsInstances::LoadOpenAd() {
  // At most one request runs at a time, and a ready advert that has not expired is kept.
  if (IsAdAvailable() || appOpenLoading) return;
  appOpenAd.reset();  // an expired advert is never shown
  appOpenLoading = Sdk().CreateAppOpen(OpenAdUnitId, ScreenOrientation::Portrait);
  FullScreenAd* requested = appOpenLoading.get();
  appOpenLoading->loaded.Add([this, requested](const AdInfo&) {
    // The raw pointer serves only as an identity: an event from a request that no longer occupies
    // the slot is ignored.
    if (appOpenLoading.get() != requested) return;
    appOpenAd = std::move(appOpenLoading);
    appOpenLoading.reset();
    loadTime = CheatClock::Global().UtcNow();
    // The new object has no show handlers yet, so the next ShowOpenAdIfAvailable must attach them.
    appOpenHandlersAttached = false;
  });
  appOpenLoading->loadFailed.Add([this, requested](const AdError& e) {
    Console::Log("Failed to load the ad. (reason: " + e.message + ")");
    // Emptying the slot is what allows a later LoadOpenAd to start a new request; no retry is
    // scheduled here.
    if (appOpenLoading.get() == requested) appOpenLoading.reset();
  });
  appOpenLoading->Load();
}

void GoogleAdsInstances::ShowOpenAdIfAvailable() {
  bool available = IsAdAvailable();
  Console::LogDebug(std::string("Show open ads ") + TrueFalseText(available) + " " + TrueFalseText(isShowingAd) + " ");
  if (!available || isShowingAd || appOpenAd->IsShowing()) return;
  // Handlers are attached once per object, at its first show attempt. Without the flag, a second
  // attempt on the same advert would run each of them twice.
  if (!appOpenHandlersAttached) {
    appOpenHandlersAttached = true;
    FullScreenAd* shown = appOpenAd.get();
    appOpenAd->hidden.Add([this, shown](const AdInfo&) {
      Console::Log("Closed app open ad");
      // A shown advert is used up. The slot is emptied before LoadOpenAd runs, because that call
      // returns at once while an unexpired advert is held.
      if (appOpenAd.get() == shown) appOpenAd.reset();
      isShowingAd = false;
      AdsController::State().isShowing = false;
      LoadOpenAd();
    });
    appOpenAd->displayFailed.Add([this, shown](const AdInfo&, const AdError& e) {
      Console::Log("Failed to present the ad (reason: " + e.message + ")");
      if (appOpenAd.get() == shown) appOpenAd.reset();
      LoadOpenAd();
    });
    appOpenAd->displayed.Add([this](const AdInfo&) {
      Console::Log("Displayed app open ad");
      isShowingAd = true;
      // The shared flag is what OnAppStateChanged checks, so it is raised on display and lowered
      // on close together with isShowingAd.
      AdsController::State().isShowing = true;
    });
    appOpenAd->impression.Add([](const AdInfo&) { Console::LogDebug("Recorded ad impression"); });
    appOpenAd->revenuePaid.Add([](const AdInfo&, const AdValue& v) {
      Console::LogDebug("Received paid event. (currency: " + v.currencyCode + ", value: " + std::to_string(v.value));
    });
  }
  appOpenAd->Show();
}

void GoogleAdsInstances::ShowFirstOpenAds() {
  // The second function is a condition, not a delay: the show waits until LoadOpenAd has delivered
  // an advert.
  AdsController::StartAction(
      *this, [this] { ShowOpenAdIfAvailable(); }, [this] { return IsAdAvailable(); });
}

void GoogleAdsInstances::OnAppStateChanged(bool foreground) {
  // Coming back to the foreground while the shared flag reports an advert on screen must not put
  // an app-open advert on top of it.
  if (foreground && !AdsController::State().isShowing) ShowOpenAdIfAvailable();
}

void GoogleAdsInstances::ReadFields(const Fields& fields) {
  BaseAds::ReadFields(fields);
  // These ids come from the authored component data; the app-open id is not among them, as
  // InitAdsNetWork takes it from the shared settings.
  fields.Read("AdsManagerKey", AdsManagerKey);
  fields.Read("RewardedAdUnitId", RewardedAdUnitId);
  fields.Read("InterstitialAdUnitId", InterstitialAdUnitId);
  fields.Read("BannerAdUnitId", BannerAdUnitId);
}

void GoogleAdsInstances::OnDestroy() {
  // The handler captures this adapter, so it has to be removed before the adapter goes away.
  // Resetting the id to zero makes a repeated call harmless.
  if (appStateSubscription != 0) AppStateEventNotifier::AppStateChanged().Remove(appStateSubscription);
  appStateSubscription = 0;
  BaseAds::OnDestroy();
}
