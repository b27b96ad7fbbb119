// The second advert network's adapter. Unlike the first, it reports every load, show and click to
// analytics and every paid impression as revenue.
#include "ads/MaxInstances.h"

#include "ads/AdsController.h"
#include "ads/GameSDKSettings.h"
#include "ads/IAdsListener.h"
#include "platform/base/Console.h"
#include "platform/outside/ads/AdNetworks.h"
#include "services/GameAnalytics.h"
#include "services/OrvanePrefs.h"

namespace {
// Drives one advert SDK through its whole cycle: start, create, load, show and reload.
// InitAdsNetWork copies the keys from the settings and starts the SDK; on success AfterInit sets
// up the rewarded advert and then the interstitial, while the banner waits for InitBanner. The
// Init methods attach handlers that keep the loading, showing and retry state, tell the listener
// the outcome and schedule the next load. A load goes out only when the state flags allow it, so
// handlers must update those flags before a reload is due.
constexpr float kMaxReloadAfterCloseSeconds = 0.2f;

void Report(AdType type, AdRequestType stage) { GameAnalytics::LogAdEvent(type, stage, MaxInstances::SOURCE); }

// Maps the SDK's advert format to the analytics type. Interstitial and app-open leave the switch
// and share the final return, so both count as inter.
AdType TypeOf(AdFormat format) {
  switch (format) {
    case AdFormat::Rewarded:
      return AdType::videorewarded;
    case AdFormat::Banner:
      return AdType::banner;
    case AdFormat::Interstitial:
    case AdFormat::AppOpen:
      break;
  }
  return AdType::inter;
}

// Staggers the first two loads: the rewarded advert is created and requested first, the
// interstitial 0.2 seconds later. Each Init call also issues its own first load.
Routine AfterInit(MaxInstances* self) {
  self->InitRewardedVideo();
  co_await WaitForSeconds(0.2f);
  self->InitInterstitial();
}
}  // namespace

AdNetworkSdk& MaxInstances::Sdk() const { return AdNetworks::Second(); }

bool MaxInstances::ValidateNetwork(const std::string& sourceCode) {
  bool ok = SameNetwork(sourceCode, SOURCE);
  Console::LogDebug(std::string(" ValidateNetwork ") + sourceCode + " " + (ok ? "True" : "False"));
  return ok;
}

void MaxInstances::InitAdsNetWork(IAdsListener* listener) {
  BaseAds::InitAdsNetWork(listener);
  Console::Log("InitAdsNetWork maxapplovin");
  // The unit ids must be in place before the SDK starts, because the Init methods run from its
  // callback and create the adverts with them.
  MaxSdkKey = GameSDKSettings::State().MaxSdkKey;
  RewardedAdUnitId = GameSDKSettings::State().MAXRewardedAdUnitId;
  InterstitialAdUnitId = GameSDKSettings::State().MAXInterstitialAdUnitId;
  BannerAdUnitId = GameSDKSettings::State().MAXBannerAdUnitId;
  // A PlayerId of -1 is not passed on; any other id is handed to the SDK before it initialises.
  if (OrvanePrefs::PlayerId() != -1) Sdk().SetUserId(std::to_string(OrvanePrefs::PlayerId()));
  // The callback holds a raw pointer to this adapter and may arrive after it is gone, so it tests
  // the token before touching any member.
  std::weak_ptr<void> alive = AliveToken();
  Sdk().Initialize(MaxSdkKey, [this, alive](const AdNetworkInitStatus& status) {
    if (alive.expired()) return;
    if (!status.succeeded) {
      // An SDK that did not start has no adverts: the adapter stays uninitialised rather than claim otherwise.
      Console::LogError("maxapplovin: the advert SDK failed to initialise: " + status.message);
      return;
    }
    Console::Log("MAX SDK Initialized");
    StartCoroutine(AfterInit(this));
    sdkInitialized = true;
    if (adsListener) adsListener->OnAllSdkInitalized(SOURCE);
  });
}

void MaxInstances::OnRevenuePaid(const AdInfo& info, const AdValue& value) {
  Console::LogDebug("ad_platform " + info.networkName + " " + AdFormatName(info.format) + " " + info.adUnitId + " " +
                    std::to_string(value.value) + " " + value.currencyCode);
  // One path serves all three advert kinds: TypeOf derives the analytics type from the format the
  // SDK reports.
  GameAnalytics::LogAdRevenue(info.adUnitId, SOURCE, info.networkName, TypeOf(info.format), AdRequestType::impression,
                              value.value, info.placement, "", "USD");
}

// --- interstitial ---------------------------------------------------------------------------------------

bool MaxInstances::IsInterstitialAvailable() {
  // The flag is refreshed from the SDK on each call, so it is only as recent as the last query.
  // Before InitInterstitial the pointer is null and the answer is false.
  isInterstitialLoaded = interstitial && interstitial->IsReady();
  return isInterstitialLoaded;
}

void MaxInstances::InitInterstitial() {
  // A second call must not get through: it would replace the advert object and attach a new set of
  // handlers.
  if (isInterstitialInitialized) return;
  interstitial = Sdk().CreateInterstitial(InterstitialAdUnitId);
  interstitial->loaded.Add([this](const AdInfo&) {
    Console::LogDebug("MaxSdk Interstitial loaded");
    isInterstitialLoading = false;
    retryInterAttempt = 0;
    Report(AdType::inter, AdRequestType::loadsuccess);
  });
  interstitial->loadFailed.Add([this](const AdError& e) {
    Console::Log(std::string("MaxSdk Interstitial failed to load with error code: ") + AdErrorCodeName(e.code));
    isInterstitialLoading = false;
    // Counted before the delay is computed, so the first failure asks for the delay of attempt 1,
    // the second for attempt 2. A successful load resets the count: fail, fail, load, fail gives
    // 1, 2, then 1 again.
    ++retryInterAttempt;
    AdsController::StartAction(
        *this, [this] { LoadInterstitial(); }, RetryDelaySeconds(retryInterAttempt));
    Report(AdType::inter, AdRequestType::loadfail);
  });
  interstitial->displayFailed.Add([this](const AdInfo&, const AdError& e) {
    Console::Log(std::string("MaxSdk Interstitial failed to display with error code: ") + AdErrorCodeName(e.code));
    isShowInterstitial = false;
    // The listener gets an error text here instead of the source name. The reload that follows
    // uses the fixed 0.2 seconds and leaves the retry count alone, since that count tracks failed
    // loads only.
    if (adsListener) adsListener->OnInterstitialFail("maxapplovin InterstitialAdShowFailed");
    AdsController::StartAction(
        *this, [this] { LoadInterstitial(); }, kMaxReloadAfterCloseSeconds);
  });
  interstitial->hidden.Add([this](const AdInfo&) {
    Console::LogDebug("MaxSdk Interstitial dismissed");
    isShowInterstitial = false;
    if (adsListener) adsListener->OnInterstitialSuccess(SOURCE);
    AdsController::StartAction(
        *this, [this] { LoadInterstitial(); }, kMaxReloadAfterCloseSeconds);
  });
  interstitial->revenuePaid.Add([this](const AdInfo& info, const AdValue& v) { OnRevenuePaid(info, v); });
  interstitial->displayed.Add([this](const AdInfo&) {
    isShowInterstitial = true;
    Report(AdType::inter, AdRequestType::show);
  });
  isInterstitialInitialized = true;
  LoadInterstitial();
}

void MaxInstances::LoadInterstitial() {
  if (InterstitialLoadRefused()) return;
  Console::LogDebug("LoadInterstitial maxapplovin");
  interstitial->Load();
  isInterstitialLoading = true;
  Report(AdType::inter, AdRequestType::load);
}

// True means the SDK was asked to show the advert, not that it appeared; the outcome comes later
// through the displayed, displayFailed or hidden handlers. On false the listener hears nothing, so
// the caller must act on the result.
bool MaxInstances::ShowInterstitial() {
  if (IsInterstitialAvailable()) {
    interstitial->Show();
    return true;
  }
  Console::LogDebug("Inter is Not Ready maxapplovin");
  return false;
}

// --- rewarded -------------------------------------------------------------------------------------------

bool MaxInstances::IsRewardedVideoAvailable() {
  isRewardedVideoLoaded = rewarded && rewarded->IsReady();
  return isRewardedVideoLoaded;
}

void MaxInstances::InitRewardedVideo() {
  if (isRewardedVideoInitialized) return;
  rewarded = Sdk().CreateRewarded(RewardedAdUnitId);
  rewarded->loaded.Add([this](const AdInfo&) {
    Console::LogDebug("MaxSdk_OnRewardedAdLoadedEvent");
    isRewardedvideoLoading = false;
    retryRewardedAttemp = 0;
    Report(AdType::videorewarded, AdRequestType::loadsuccess);
  });
  rewarded->loadFailed.Add([this](const AdError&) {
    Console::LogDebug("MaxSdk_OnRewardedAdLoadFailedEvent");
    isRewardedvideoLoading = false;
    ++retryRewardedAttemp;
    AdsController::StartAction(
        *this, [this] { LoadRewardedVideo(); }, RetryDelaySeconds(retryRewardedAttemp));
    Report(AdType::videorewarded, AdRequestType::loadfail);
  });
  rewarded->displayFailed.Add([this](const AdInfo&, const AdError&) {
    Console::LogDebug("MaxSdk_OnRewardedAdFailedToDisplayEvent");
    // Both flags are cleared before the reload is scheduled, because LoadRewardedVideo returns
    // without loading while either is set.
    isShowRewardedVideo = false;
    isRewardedvideoLoading = false;
    if (adsListener) adsListener->OnRewardedAdsFail("maxapplovin_RewardedVideoAdShowFailed");
    AdsController::StartAction(
        *this, [this] { LoadRewardedVideo(); }, kMaxReloadAfterCloseSeconds);
  });
  rewarded->displayed.Add([this](const AdInfo&) {
    Console::LogDebug("MaxSdk_OnRewardedAdDisplayedEvent");
    isShowRewardedVideo = true;
    Report(AdType::videorewarded, AdRequestType::show);
  });
  rewarded->clicked.Add([](const AdInfo&) {
    Console::LogDebug("MaxSdk_OnRewardedAdClickedEvent");
    Report(AdType::videorewarded, AdRequestType::clickad);
  });
  rewarded->hidden.Add([this](const AdInfo&) {
    Console::LogDebug("MaxSdk_OnRewardedAdHiddenEvent");
    isShowRewardedVideo = false;
    // Passes on gotRewarded as it stands at this moment, so a reward counts only if rewardReceived
    // ran before the video was hidden.
    if (adsListener) adsListener->OnRewardedAdsClose(SOURCE, gotRewarded);
    AdsController::StartAction(
        *this, [this] { LoadRewardedVideo(); }, kMaxReloadAfterCloseSeconds);
    // Sent whether or not the reward was earned.
    Report(AdType::videorewarded, AdRequestType::canreachreward);
  });
  rewarded->rewardReceived.Add([this](const AdInfo&) {
    Console::LogDebug("MaxSdk_OnRewardedAdReceivedRewardEvent");
    gotRewarded = true;
  });
  rewarded->revenuePaid.Add([this](const AdInfo& info, const AdValue& v) {
    Console::LogDebug("MaxSdk_OnRewardedAdRevenuePaidEvent");
    OnRevenuePaid(info, v);
  });
  // Must be set before the load below, which does nothing while the flag is false.
  isRewardedVideoInitialized = true;
  LoadRewardedVideo();
}

void MaxInstances::LoadRewardedVideo() {
  // Skips the request when one is already running, a video is on screen or a loaded one is
  // waiting. Delayed reloads may therefore overlap with direct calls without sending a second
  // request.
  if (!isRewardedVideoInitialized || isShowRewardedVideo || isRewardedvideoLoading || IsRewardedVideoAvailable())
    return;
  Console::LogDebug("LoadRewadedVideo maxapplovin");
  rewarded->Load();
  isRewardedvideoLoading = true;
  Report(AdType::videorewarded, AdRequestType::load);
}

bool MaxInstances::ShowRewardedVideo() {
  // Cleared before each attempt, so that a reward earned in an earlier video is not reported again
  // when the next one closes.
  gotRewarded = false;
  if (!IsRewardedVideoAvailable()) {
    Console::LogDebug("RewadedVideo is Not Ready maxapplovin");
    return false;
  }
  Console::LogDebug("ShowRewardedAd maxapplovin");
  rewarded->Show();
  return true;
}

// --- banner ---------------------------------------------------------------------------------------------

void MaxInstances::InitBanner(bool forceShow) {
  if (loadBannerCalled) return;
  loadBannerCalled = true;
  banner = Sdk().CreateBanner(BannerAdUnitId, BannerPosition::BottomCenter);
  banner->loaded.Add([this](const AdInfo&) {
    isBannerLoaded = true;
    retryBannerAttemp = 0;
  });
  banner->loadFailed.Add([this](const AdError&) {
    isBannerLoaded = false;
    if (adsListener) adsListener->OnBannerLoadFail(SOURCE);
    // A failed banner is retried from here only when isUniqueBaseAds is set; otherwise the
    // listener's callback is the only reaction.
    if (isUniqueBaseAds) {
      ++retryBannerAttemp;
      AdsController::StartAction(
          *this, [this] { LoadBannerInternal(); }, RetryDelaySeconds(retryBannerAttemp));
    }
  });
  banner->revenuePaid.Add([this](const AdInfo& info, const AdValue& v) { OnRevenuePaid(info, v); });
  // This network loads a banner as soon as it is created.
  banner->Load();
  if (forceShow) ShowBanner(true);
}

// Also the retry path after a failed load. With no banner created yet, nothing is loaded and
// ShowBanner merely records the wish.
void MaxInstances::LoadBannerInternal() {
  // The network reloads a strip that has no advert when it is shown again.
  if (banner && !banner->IsLoaded()) banner->Load();
  ShowBanner(true);
}

void MaxInstances::ShowBanner(bool visible) {
  // Recorded before the null check, so the requested visibility is kept even when there is no
  // banner to apply it to.
  isShownBanner = visible;
  if (!banner) return;
  if (visible) {
    banner->Show();
    Report(AdType::banner, AdRequestType::show);
  } else {
    banner->Hide();
  }
}
