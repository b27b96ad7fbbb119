// The ads controller: network order, interstitial gates, the single request in progress and the delayed
// delivery of results to the screens that asked.
#include "ads/AdsController.h"

#include <cctype>
#include <nlohmann/json.hpp>

#include "ads/AdLog.h"
#include "ads/AudienceAdsManager.h"
#include "ads/BaseAds.h"
#include "ads/SDKDataAssets.h"
#include "platform/assets/Fields.h"
#include "platform/base/GameContext.h"
#include "platform/base/Random.h"
#include "platform/clock/CheatClock.h"
#include "platform/net/Reachability.h"
#include "platform/outside/ads/AppStateEventNotifier.h"
#include "services/GameAnalytics.h"
#include "services/RemoteConfigManager.h"
#include "services/SDKLogsPrefs.h"
#include "services/StringConstants.h"
#include "util/Prefs.h"

namespace {
const char* TrueFalse(bool b) { return b ? "True" : "False"; }

// A function-local static, so the reference handed out stays valid for callers that hold it.
const AdsNetworksConfig& DefaultConfig() {
  static const AdsNetworksConfig config;
  return config;
}

// The parameters are taken by value so that they live in the coroutine's frame; references could
// dangle once the starting call has returned.
Routine AfterDelay(std::function<void()> action, float seconds) {
  co_await WaitForSeconds(seconds);
  if (action) action();
}

Routine AfterDelayRealtime(std::function<void()> action, float seconds) {
  co_await WaitForSecondsRealtime(seconds);
  if (action) action();
}

Routine AtEndOfFrame(std::function<void()> action) {
  co_await WaitForEndOfFrame{};
  if (action) action();
}

Routine WhenTrue(std::function<void()> action, std::function<bool()> condition) {
  WaitUntil holds(std::move(condition));
  co_await holds;
  if (action) action();
}

// Empty text counts as blank. The cast matters because isspace is undefined for negative char
// values, which bytes above 127 can be.
bool IsBlank(const std::string& text) {
  for (char c : text)
    if (!std::isspace(static_cast<unsigned char>(c))) return false;
  return true;
}
}  // namespace

// --- life cycle -----------------------------------------------------------------------------------------

void AdsController::SetUp() {
  if (Ins() != this) return;  // a second controller is on its way out
  GameAnalytics::SetAdPositionSource(&AdsController::getLogPositon);
  // The search runs only while the list is empty, so a list that is already filled keeps its
  // adapters and their order.
  if (baseadsList.empty()) gameObject()->GetComponentsInChildren(baseadsList, true);
  if (appStateSubscription == 0)
    appStateSubscription = AppStateEventNotifier::AppStateChanged().Add(
        [this](AppState state) { OnApplicationPause(state == AppState::Background); });
}

// The subscribed callback captures `this`, so it has to be removed before the controller goes
// away. An id of 0 means nothing is subscribed.
void AdsController::OnDestroy() {
  if (appStateSubscription != 0) AppStateEventNotifier::AppStateChanged().Remove(appStateSubscription);
  appStateSubscription = 0;
  UCExtension::Singleton<AdsController>::OnDestroy();
}

// The mode is read as a plain integer and cast only when it is 0 or 1; any other number is
// reported and the current mode stays.
void AdsController::ReadFields(const Fields& fields) {
  UCExtension::Singleton<AdsController>::ReadFields(fields);
  int32_t mode = static_cast<int32_t>(loadConfigMode);
  if (fields.Read("loadConfigMode", mode)) {
    if (mode == 0 || mode == 1)
      loadConfigMode = static_cast<GettingConfigMethod>(mode);
    else
      fields.Mistyped("loadConfigMode", "0 or 1, got " + std::to_string(mode));
  }
  fields.Read("ShowBannerAfterInit", ShowBannerAfterInit);
}

AdsController::SharedState& AdsController::State() { return GameContext::Current().Get<SharedState>(); }

// Only going to the background is recorded. Coming back does not clear the flag: it waits until
// ShouldShowInterstitial uses it up.
void AdsController::OnApplicationPause(bool paused) {
  if (paused) returnFromPauseGame = true;
}

SDKDataAssets& AdsController::Settings() const { return dataSettingId ? *dataSettingId : SDKDataAssets::Instance(); }

// --- requests -------------------------------------------------------------------------------------------

void AdsController::ShowRewardedVideo(std::function<void(bool)> rewardedClosedAction, int32_t rewardedPositionId,
                                      const std::string& rewaredPositionName) {
  // A caller of this form hears nothing of a failed request, as the failure action does nothing;
  // rewardedClosedAction runs only when an advert closes.
  static const std::function<void()> noFailureAction = [] {};
  ShowRewardedVideo(noFailureAction, std::move(rewardedClosedAction), rewardedPositionId, rewaredPositionName);
}

void AdsController::ShowRewardedVideo(std::function<void()> rewardedShowFailedAction,
                                      std::function<void(bool)> rewardedClosedAction, int32_t rewardedPositionId,
                                      const std::string& rewardedPositionName) {
  // One request at a time, of either kind: while isShowing is set, a new one is dropped and
  // neither of its callbacks is called. The delayed delivery of a result clears the flag.
  if (State().isShowing) return;
  Console::LogDebug("Show reward at " + std::to_string(rewardedPositionId) +
                    " adsList: " + std::to_string(adsNetworksList.size()));
  // Stored before the event is logged, because getLogPositon, which SetUp gave to GameAnalytics,
  // answers from it.
  State().currentRewardPosition = rewardedPositionName;
  // The callbacks of the other kind are cleared, so a stray interstitial result cannot call back
  // an earlier caller.
  onInterstitialClosed = nullptr;
  onInterstitialShowFailed = nullptr;
  onRewaredShowFailed = std::move(rewardedShowFailedAction);
  onRewardedClosed = std::move(rewardedClosedAction);
  justShowAReward = true;
  State().isShowing = true;
  GameAnalytics::LogAdEvent(AdType::videorewarded, AdRequestType::request, SOURCE);

  if (!Reachability::IsReachable()) {
    Console::LogError("Check internet connection!");
    TellNoRewardedVideo();
    OnRewardedAdsFail("AdsController_Check internet connection!");
    return;
  }
  if (adsNetworksList.empty()) {
    // Asked before the networks were set up: a failure the caller hears about, not a request left hanging.
    TellNoRewardedVideo();
    OnRewardedAdsFail("AdsController_No Network Set Up");
    return;
  }
  BaseAds* first = adsNetworksList[0];
  // On success nothing more happens here: isShowing stays set until the adapter reports through
  // OnRewardedAdsClose or OnRewardedAdsFail.
  if (first->ShowRewardedVideo()) {
    SetAdsNetworkIndex(0);
    return;
  }
  // The load serves a later request. This one does not wait for it but goes straight on to the
  // second network, the last one tried.
  first->LoadRewardedVideo();
  if (adsNetworksList.size() >= 2) {
    BaseAds* second = adsNetworksList[1];
    if (second->ShowRewardedVideo()) {
      SetAdsNetworkIndex(1);
      return;
    }
    second->LoadRewardedVideo();
    TellNoRewardedVideo();
    OnRewardedAdsFail("AdsController_Second Network No Ad");
  } else {
    TellNoRewardedVideo();
    OnRewardedAdsFail("AdsController_First Network No Ad");
  }
}

void AdsController::TellNoRewardedVideo() {
  if (const auto& tell = State().onNoRewardedVideo) tell();
}

void AdsController::ShowInterstitial(std::function<void()> interstitialClosedAction, int32_t positionId) {
  Console::LogDebug("ShowFull");
  // Both outcomes run the same action, so the caller carries on whether or not an advert was
  // shown. It is copied, not moved, because it is needed twice.
  ShowInterstitial(interstitialClosedAction, interstitialClosedAction, positionId);
}

void AdsController::ShowInterstitial(std::function<void()> interstitialShowFailedAction,
                                     std::function<void()> interstitialClosedAction, int32_t positionType) {
  std::string positionName = AudienceAdsManager::Instance().GetPositionName(positionType);
  if (State().isShowing) return;
  Console::LogDebug("Show Inter at " + std::to_string(positionType) +
                    " adsList: " + std::to_string(adsNetworksList.size()));
  State().currentInterPosition = positionName;
  onRewardedClosed = nullptr;
  onRewaredShowFailed = nullptr;
  onInterstitialShowFailed = std::move(interstitialShowFailedAction);
  onInterstitialClosed = std::move(interstitialClosedAction);
  // Set before the gates, so that a refusal takes the same way out as a failed show:
  // OnInterstitialFail later clears the flag and runs the failure action, after this call has
  // returned.
  State().isShowing = true;

  // The gates come before the request event, so a refused interstitial is not logged as a request.
  if (!CanShowInterstitial(positionType)) {
    OnInterstitialFail("AdsController Not met audience requirement " + std::to_string(positionType));
    return;
  }
  GameAnalytics::LogAdEvent(AdType::inter, AdRequestType::request, SOURCE);
  if (adsNetworksList.empty()) {
    OnInterstitialFail("AdsController No Network Set Up");
    return;
  }
  BaseAds* first = adsNetworksList[0];
  if (first->ShowInterstitial()) {
    SetAdsNetworkIndex(0);
    return;
  }
  first->LoadInterstitial();
  if (adsNetworksList.size() >= 2) {
    BaseAds* second = adsNetworksList[1];
    if (second->ShowInterstitial()) {
      SetAdsNetworkIndex(1);
      return;
    }
    second->LoadInterstitial();
    OnInterstitialFail("AdsController Seconds Ads not available");
  } else {
    OnInterstitialFail("AdsController Has only one ads networks and it is not available");
  }
}

void AdsController::ShowOpenAds() {
  // Open adverts come from the second network in the order; with fewer than two networks this does
  // nothing.
  if (adsNetworksList.size() >= 2) adsNetworksList[1]->ShowFirstOpenAds();
}

bool AdsController::IsInterstitialAvailable() const {
  for (BaseAds* a : adsNetworksList)
    if (a->IsInterstitialAvailable()) return true;
  return false;
}

bool AdsController::IsRewardedVideoAvailable() const {
  for (BaseAds* a : adsNetworksList)
    if (a->IsRewardedVideoAvailable()) return true;
  return false;
}

// --- gates ----------------------------------------------------------------------------------------------

bool AdsController::CanShowInterstitial(int32_t positionId) {
  if (!Reachability::IsReachable()) {
    Console::LogError("Check internet connection!");
    return false;
  }
  // In server mode AudienceAdsManager alone decides, and the first-open delay and intervals below
  // are not consulted.
  if (loadConfigMode == GettingConfigMethod::SERVER_ORVANE)
    return AudienceAdsManager::Instance().CheckShowInterstitial(positionId);
  // The order matters: ShouldShowInterstitial uses up flags as it answers, and the short circuit
  // keeps them untouched while the first-open delay is still running.
  return CanShowInterFromFirstOpen() && ShouldShowInterstitial();
}

bool AdsController::CanShowInterFromFirstOpen() {
  // Once the delay has passed, the stored answer holds for good, and later clock changes cannot
  // close this gate again.
  if (SDKPrefs::GetBoolean(StringConstants::PREF_CAN_SHOW_INTER_FROM_FIST_OPEN, false)) return true;
  const AdsNetworksConfig& config = networkConfig ? *networkConfig : DefaultConfig();
  double elapsed = DateTime::SecondsBetween(CheatClock::Global().Now(), SDKLogsPrefs::firstOpenTime());
  // A negative span is made to pass: with a delay of 60 and a first open 100 s in the future, -100
  // becomes 61, and 61 > 60 allows the advert. An elapsed time of exactly 60 would still be
  // refused.
  if (elapsed < 0) elapsed = static_cast<double>(config.delayToFirstInter) + 1;  // the clock went back
  bool allowed = elapsed > static_cast<double>(config.delayToFirstInter);
  SDKPrefs::SetBoolean(StringConstants::PREF_CAN_SHOW_INTER_FROM_FIST_OPEN, allowed);
  return allowed;
}

// Picks one of two timers: after a rewarded advert, the time since that advert against
// interDelayAfterRewarded; otherwise the time since the last interstitial against interInterval.
// Asking changes the flags it reads, so call it once per request and not as a mere query.
bool AdsController::ShouldShowInterstitial() {
  const AdsNetworksConfig& config = networkConfig ? *networkConfig : DefaultConfig();
  int64_t limit;
  const char* key;
  if (lastAdsShowingWasRewarded) {
    // Cleared whatever the answer turns out to be, so the next request goes by the interstitial
    // timer.
    lastAdsShowingWasRewarded = false;
    limit = config.interDelayAfterRewarded;
    key = StringConstants::PREF_REWARDED_LAST_SHOWN;
  } else {
    // A return from the background lets one interstitial through without regard to the interval.
    // The flag is spent only when pause adverts are allowed, so otherwise it stays set.
    if (AudienceAdsManager::Instance().CheckCanShowPauseAds() && returnFromPauseGame) {
      returnFromPauseGame = false;
      return true;
    }
    limit = config.interInterval;
    key = StringConstants::PREF_INTERSTITIAL_LAST_SHOWN;
  }
  DateTime now = CheatClock::Global().Now();
  DateTime dayAgo = now.AddDays(-1);
  // With no stored time the default is a day ago, giving 86,400 s elapsed, so a first request
  // passes any limit shorter than a day.
  double elapsed = DateTime::SecondsBetween(now, SDKPrefs::GetDateTime(key, dayAgo));
  if (elapsed < 0) {
    // A stored time in the future (the device clock was set back): start that timer afresh.
    SDKPrefs::SetDateTime(key, dayAgo);
    // One more than the limit, so this request passes the strict comparison below: a limit of 30
    // gives 31.
    elapsed = static_cast<double>(limit) + 1;
  }
  return elapsed > static_cast<double>(limit);
}

// The time goes where the gate of the active mode looks for it: the preference read by
// ShouldShowInterstitial, or the audience manager's own field, in milliseconds.
void AdsController::SetLastTimeWatchInters() {
  if (loadConfigMode == GettingConfigMethod::REMOTE_CONFIG)
    SDKPrefs::SetDateTime(StringConstants::PREF_INTERSTITIAL_LAST_SHOWN, CheatClock::Global().Now());
  else
    AudienceAdsManager::Instance().lastTimeWatchInterstitial = AudienceAdsManager::NowMilliseconds();
}

void AdsController::SetLastTimeWatchRewarded() {
  if (loadConfigMode == GettingConfigMethod::REMOTE_CONFIG)
    SDKPrefs::SetDateTime(StringConstants::PREF_REWARDED_LAST_SHOWN, CheatClock::Global().Now());
  else
    AudienceAdsManager::Instance().lastTimeWatchReward = AudienceAdsManager::NowMilliseconds();
}

// --- set-up ---------------------------------------------------------------------------------------------

void AdsController::InitAllAdsNetwork() {
  // Runs on every call, as it stands before the guard; only the network set-up is limited to once.
  Settings().ParseData();
  if (hasCallsdkInitialized) return;
  hasCallsdkInitialized = true;
  ValidateNetworkConfig();
}

void AdsController::ValidateNetworkConfig() {
  if (loadConfigMode == GettingConfigMethod::SERVER_ORVANE) {
    // The order is built when the manager hands over the names. Until then the list can be empty,
    // and requests fail with "No Network Set Up".
    AudienceAdsManager::Instance().InitMediation(
        [this](const std::vector<std::string>& names) { GenerateAdsNetWorkOrders(names); });
    return;
  }
  // Blank text leaves these defaults in place. A rejected text is only logged, and set-up goes on
  // with the config as FromJson left it.
  AdsNetworksConfig config;
  std::string text = RemoteConfigManager::GetString(StringConstants::RC_NETWORK_CONFIG, DefaultConfig().ToJson());
  if (!IsBlank(text)) {
    std::string error;
    if (AdsNetworksConfig::FromJson(text, config, error))
      Console::Log("Get networkConfig from remote: " + text);
    else
      Console::Log("Get networkConfig from remote fail " + error);
  } else {
    Console::Log("Get networkConfig from remote null ");
  }
  networkConfig = config;
  GenerateAdsNetWorkOrders(networkConfig->adNetworks);
}

// Moves the adapters matching any name from baseadsList to adsNetworksList: main mediation first,
// then the other matches, then one unmatched adapter as a last resort. The order of the names
// plays no part. For example, with A, B, C, M in the list, where A, B and M match and M is the
// main one, the walk from the back yields M, then B and A, and C is added last.
void AdsController::GenerateAdsNetWorkOrders(const std::vector<std::string>& adMediation) {
  for (BaseAds* adapter : baseadsList)
    for (const std::string& name : adMediation)
      if (adapter->ValidateNetwork(name)) {
        adapter->validated = true;
        break;
      }

  // Walking from the back keeps the indexes of the adapters still to visit.
  std::vector<BaseAds*> others;
  // The test comes before the decrement, so the body sees the last index down to 0, and an empty
  // list ends the loop at once despite the unsigned type.
  for (size_t i = baseadsList.size(); i-- > 0;) {
    BaseAds* adapter = baseadsList[i];
    if (!adapter->validated) continue;
    baseadsList.erase(baseadsList.begin() + static_cast<std::ptrdiff_t>(i));
    (adapter->isMainMediation ? adsNetworksList : others).push_back(adapter);
  }
  adsNetworksList.insert(adsNetworksList.end(), others.begin(), others.end());

  // The first adapter that no name matched is marked valid and placed at the end, so there is a
  // network to ask even when the configuration names none of them.
  if (!baseadsList.empty()) {
    baseadsList.front()->validated = true;
    adsNetworksList.push_back(baseadsList.front());
  } else if (adsNetworksList.empty()) {
    // Under the controller, so the placeholder lives exactly as long as the list that points at it.
    SceneObject* placeholder = SceneObject::Create("emptyads", gameObject());
    adsNetworksList.push_back(placeholder->AddComponent<BaseAds>());
  }

  // The list is never empty here. Each adapter receives the controller as its listener, and its
  // place in the order picks its debug label; AdLog ignores places past the second.
  for (size_t i = 0; i < adsNetworksList.size(); ++i) {
    adsNetworksList[i]->InitAdsNetWork(this);
    AdLog::ActivateAdList(adsNetworksList[i]->GetSource(), static_cast<int>(i));
  }
  if (adsNetworksList.size() == 1) adsNetworksList.front()->SetUniqueAds(true);
  Console::Log("InitAllAdsNetwork " + std::to_string(adsNetworksList.size()));
}

// An empty list counts as initialized, which is why InitBanner tests for emptiness itself.
bool AdsController::IsInitialized() const {
  for (BaseAds* a : adsNetworksList)
    if (!a->sdkInitialized) return false;
  return true;
}

// --- banner ---------------------------------------------------------------------------------------------

void AdsController::InitBanner() {
  // Every network must be ready first. OnAllSdkInitalized calls this at each report, so the
  // attempts made before the last network is ready do nothing.
  if (adsNetworksList.empty() || !IsInitialized()) return;
  CallBanner(adsNetworksList.front()->GetSource());
}

void AdsController::CallBanner(const std::string& source) {
  if (BaseAds* adapter = GetBaseAdsInstance(source)) adapter->InitBanner(ShowBannerAfterInit);
}

void AdsController::ShowBanner(bool visible) {
  for (BaseAds* a : adsNetworksList) Console::LogDebug(std::string("Hai isShow ") + TrueFalse(a->isBannerLoaded));
  for (BaseAds* a : adsNetworksList) a->ShowBanner(visible);
}

void AdsController::TurnOffBanner() {
  if (!IsShowBanner()) return;
  for (BaseAds* a : adsNetworksList) a->ShowBanner(false);
}

bool AdsController::IsShowBanner() const {
  for (BaseAds* a : adsNetworksList)
    if (a->isBannerLoaded) return true;
  return false;
}

// Matches by ValidateNetwork, not by comparing GetSource, and the first match in the network order
// wins. The result is null when none matches.
BaseAds* AdsController::GetBaseAdsInstance(const std::string& source) const {
  for (BaseAds* a : adsNetworksList)
    if (a->ValidateNetwork(source)) return a;
  return nullptr;
}

// --- network index --------------------------------------------------------------------------------------

void AdsController::SetAdsNetworkIndex(int32_t value) {
  // Asking for the current index moves on to the next, and anything out of range becomes 0. With
  // two networks and index 1, passing 1 turns into 2 and then 0; with a single network the result
  // is always 0.
  if (value == networkIndex) value = networkIndex + 1;
  if (value < 0 || value >= static_cast<int32_t>(adsNetworksList.size())) value = 0;
  networkIndex = value;
}

void AdsController::GetNewAdsIndex() {
  const AdsNetworksConfig& config = networkConfig ? *networkConfig : DefaultConfig();
  // The draw is over the configured names, whose count can differ from the number of adapters;
  // SetAdsNetworkIndex brings the result back into range.
  if (config.indexType == AdsNetworkIndexType::RANDOM)
    SetAdsNetworkIndex(Random::Global().Range(0, static_cast<int>(config.adNetworks.size())));
  else
    SetAdsNetworkIndex(networkIndex + 1);
  Console::LogDebug("GetNewAdsIndex " + std::to_string(networkIndex));
}

// Falls back to "others" for the remaining advert types, and for these two while no position name
// has been stored.
std::string AdsController::getLogPositon(AdType adType) {
  if (adType == AdType::inter && !State().currentInterPosition.empty()) return State().currentInterPosition;
  if (adType == AdType::videorewarded && !State().currentRewardPosition.empty()) return State().currentRewardPosition;
  return "others";
}

// --- timer tasks ----------------------------------------------------------------------------------------

RoutineHandle AdsController::StartAction(Component& owner, std::function<void()> action, float timeDelay) {
  // The routine belongs to `owner`, not to the controller, so the wait runs on the component that
  // asked for it.
  return owner.StartCoroutine(AfterDelay(std::move(action), timeDelay));
}

RoutineHandle AdsController::StartActionAtEndOfFrame(Component& owner, std::function<void()> action) {
  return owner.StartCoroutine(AtEndOfFrame(std::move(action)));
}

RoutineHandle AdsController::StartAction(Component& owner, std::function<void()> action,
                                         std::function<bool()> condition) {
  return owner.StartCoroutine(WhenTrue(std::move(action), std::move(condition)));
}

RoutineHandle AdsController::DelayInvokeAction(Component& owner, std::function<void()> action, float timeDelay) {
  return StartAction(owner, std::move(action), timeDelay);
}

// Advert results reach the requester through here, so a callback does not run inside the request
// or the adapter's report. The wait is the real-time one, unlike that of StartAction.
void AdsController::InvokeEventLater(std::function<void()> action) {
  StartCoroutine(AfterDelayRealtime(std::move(action), DELIVERY_DELAY_SECONDS));
}

// --- IAdsListener ---------------------------------------------------------------------------------------

void AdsController::OnInterstitialLoadFail(const std::string& source) {
  Console::Log("OnInterstitialLoadFail " + source);
}

void AdsController::OnInterstitialSuccess(const std::string& source) {
  Console::Log("OnInterstitialSuccess " + source);
  // `source` is captured by copy, because the reference parameter may be gone by the time the
  // delay ends.
  InvokeEventLater([this, source] {
    AdLog::DisplayToast(source + " Interstitial Close Success");
    // Cleared before the action runs; otherwise a request started from inside the action would be
    // dropped as a second one.
    State().isShowing = false;
    // Copied: the action may start the next request, which replaces the stored callbacks.
    auto action = onInterstitialClosed;
    if (action) action();
  });
  // Recorded at once, not in the delayed part, so the interval counts from the adapter's report.
  SetLastTimeWatchInters();
}

// Leaves the last-shown time alone, so a failed or refused request does not start the interval
// again.
void AdsController::OnInterstitialFail(const std::string& error) {
  Console::Log("OnInterstitialFail " + error);
  InvokeEventLater([this, error] {
    AdLog::DisplayToast(error);
    State().isShowing = false;
    auto action = onInterstitialShowFailed;
    if (action) action();
  });
}

void AdsController::OnRewardedAdsLoadFail(const std::string& source) {
  Console::Log("OnRewardedAdsLoadFail " + source);
}

void AdsController::OnRewardedAdsClose(const std::string& source, bool gotRewarded) {
  Console::Log("OnRewardedAdsClose " + source + " gotRewarded " + TrueFalse(gotRewarded));
  // Set on every close, even with gotRewarded false, so the next interstitial check in
  // remote-config mode measures from this advert.
  lastAdsShowingWasRewarded = true;
  InvokeEventLater([this, source, gotRewarded] {
    AdLog::DisplayToast(source + " gotRewarded " + TrueFalse(gotRewarded));
    State().isShowing = false;
    // Copied for the same reason as in OnInterstitialSuccess: the action may replace the member
    // while it is running.
    auto action = onRewardedClosed;
    if (action) action(gotRewarded);
  });
  SetLastTimeWatchRewarded();
}

// Neither the rewarded time nor lastAdsShowingWasRewarded changes here, so a failure does not
// delay the next interstitial.
void AdsController::OnRewardedAdsFail(const std::string& error) {
  Console::Log("OnRewardedAdsFail " + error);
  InvokeEventLater([this, error] {
    AdLog::DisplayToast(error);
    State().isShowing = false;
    auto action = onRewaredShowFailed;
    if (action) action();
  });
}

void AdsController::OnBannerLoadFail(const std::string&) {
  // The fallback to the second network happens once: recallBanner then blocks further attempts,
  // including one after the second network's own failure.
  if (recallBanner || adsNetworksList.size() < 2) return;
  recallBanner = true;
  CallBanner(adsNetworksList[1]->GetSource());
}

void AdsController::OnAllSdkInitalized(const std::string& source) {
  InitBanner();
  // Adverts are loaded ahead, so that the first one asked for in a run is there to be shown.
  if (BaseAds* network = GetBaseAdsInstance(source)) {
    network->LoadRewardedVideo();
    network->LoadInterstitial();
  }
}
