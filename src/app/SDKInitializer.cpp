// The start-up of the outside services and the handling of attribution data.
#include "app/SDKInitializer.h"

#include <cmath>
#include <limits>

#include "ads/AdsController.h"
#include "ads/GameSDKSettings.h"
#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/base/GameContext.h"
#include "platform/clock/CheatClock.h"
#include "platform/outside/DynamicLinks.h"
#include "platform/outside/PushMessaging.h"
#include "platform/prefs/PrefStore.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "services/GameServices.h"
#include "services/MainThreadMailbox.h"
#include "services/OrvanePrefs.h"
#include "services/RemoteConfigManager.h"
#include "services/SDKLogsPrefs.h"

namespace {
// The steps a tool or a test put in place of the defaults, one pair per game context.
struct StepOverrides {
  // An empty function here means no override; BuildStepTable tests for that and falls back to its
  // own step.
  SDKInitializer::Step gameServices;
  SDKInitializer::Step ads;
};
// Returns a reference into the current game context's storage, so the setters assign through it
// and BuildStepTable copies from it. An override set under one context is not seen under another.
SDKInitializer::Step& GameServicesStepOverride() { return GameContext::Current().Get<StepOverrides>().gameServices; }
SDKInitializer::Step& AdsStepOverride() { return GameContext::Current().Get<StepOverrides>().ads; }

// The value of the first entry named `key` that has one.
const std::string* Find(const AttributionData& data, const char* key) {
  // An entry without a value is passed over rather than ending the search, so a later duplicate of
  // the key that has one is still found. The result points into `data` and is valid only while
  // `data` lives unchanged.
  for (const auto& [k, v] : data)
    if (k == key && v) return &*v;
  return nullptr;
}

// A step that reaches a component found when the table is built; it fails when the component is gone.
template <typename T>
SDKInitializer::Step ComponentStep(Engine& engine, T* target, const char* what, void (*run)(T&)) {
  // A missing target does not fail while the table is being built. It yields a step that logs and
  // answers false when its turn comes, so the steps before it still run.
  if (!target) {
    return [what] {
      Console::LogError(std::string("SDK start-up: no ") + what + " to start");
      return false;
    };
  }
  // The step runs some time after the table is built, and the object may be destroyed in between.
  // It therefore keeps the object's id and looks the component up again, never the raw pointer.
  ObjectId id = target->gameObject()->Id();
  return [&engine, id, what, run] {
    SceneObject* obj = engine.Resolve(id);
    T* t = obj ? obj->GetComponent<T>() : nullptr;
    if (!t) {
      Console::LogError(std::string("SDK start-up: the ") + what + " is gone");
      return false;
    }
    run(*t);
    return true;
  };
}
}  // namespace

// Only a stored 1 counts as obtained; a missing key reads as 0, hence false.
bool SDKInitializer::isObtainedDeeplinkFB() { return PlayerPrefs::GetInt(PREF_DEEPLINK_FB, 0) == 1; }
void SDKInitializer::SetIsObtainedDeeplinkFB(bool value) { PlayerPrefs::SetInt(PREF_DEEPLINK_FB, value ? 1 : 0); }
bool SDKInitializer::isObtainedDeeplinkAF() { return PlayerPrefs::GetInt(PREF_DEEPLINK_AF, 0) == 1; }
void SDKInitializer::SetIsObtainedDeeplinkAF(bool value) { PlayerPrefs::SetInt(PREF_DEEPLINK_AF, value ? 1 : 0); }
bool SDKInitializer::checkGetSourceDone() { return isObtainedDeeplinkFB() || isObtainedDeeplinkAF(); }

// BuildStepTable copies the override when the component starts, so a later call does not alter a
// table already built.
void SDKInitializer::SetGameServicesStep(Step step) { GameServicesStepOverride() = std::move(step); }
void SDKInitializer::SetAdsStep(Step step) { AdsStepOverride() = std::move(step); }

void SDKInitializer::ReadFields(const Fields& fields) {
  gameNameForEvent = fields.String("gameNameForEvent", gameNameForEvent);
  isAppsflyerDebug = fields.Bool("isAppsflyerDebug", isAppsflyerDebug);
  getConversionData = fields.Bool("getConversionData", getConversionData);
  UWPAppID = fields.String("UWPAppID", UWPAppID);
}

// The order matters. `self` must exist before StartFirebase, because MainThreadPoster copies a
// weak pointer from it, and a poster made earlier would drop all its work. The step table must be
// filled before RunSteps walks it. The analytics start and the timed steps then go on
// independently, neither waiting for the other.
void SDKInitializer::Start() {
  self = std::make_shared<SDKInitializer*>(this);
  GameAnalytics::SetGameNameSetting(gameNameForEvent);
  StartFirebase();
  BuildStepTable();
  StartCoroutine(RunSteps());
}

void SDKInitializer::OnDestroy() {
  // Posted work may lock the token while this object still holds `self`, so the pointer inside is
  // nulled as well. `self` is empty if Start never ran.
  if (self) *self = nullptr;
  UnsubscribeHandlers();
  AttributionService::Global().ClearConversionListener(this);
}

SDKInitializer::Poster SDKInitializer::MainThreadPoster() {
  MainThreadMailbox::EnsureAttached();
  std::weak_ptr<SDKInitializer*> token = self;
  // The returned function holds only the weak token, so a service may keep it and call it after
  // the component has gone.
  return [token](std::function<void(SDKInitializer&)> work) {
    MainThreadMailbox::Post([token, work = std::move(work)] {
      // The check is made when the mailbox runs the work, not when it is posted, since the
      // component can be destroyed between the two.
      auto alive = token.lock();
      if (alive && *alive) work(**alive);
    });
  };
}

// ---- analytics service start ----

void SDKInitializer::StartFirebase() {
  Console::Log("Firebase: checking dependencies");
  Poster post = MainThreadPoster();
  // The callback captures the poster and not `this`; the component is reached only through the
  // reference handed to the posted work.
  AnalyticsService::Global().CheckDependencies(
      [post](DependencyStatus status) { post([status](SDKInitializer& me) { me.OnDependencyChecked(status); }); });
}

// An unavailable result leads to one repair and one further check, through OnDependencyRepaired
// and OnDependencyRechecked. A second failure is logged and ends the analytics start, leaving
// isFirebaseInitialized false.
void SDKInitializer::OnDependencyChecked(DependencyStatus status) {
  if (status == DependencyStatus::Available) {
    InitializeFirebaseComponents();
    return;
  }
  Console::Log(std::string("Firebase: dependencies ") + DependencyStatusName(status) + ", repairing");
  Poster post = MainThreadPoster();
  AnalyticsService::Global().FixDependencies([post] { post([](SDKInitializer& me) { me.OnDependencyRepaired(); }); });
}

void SDKInitializer::OnDependencyRepaired() {
  Poster post = MainThreadPoster();
  AnalyticsService::Global().CheckDependencies(
      [post](DependencyStatus status) { post([status](SDKInitializer& me) { me.OnDependencyRechecked(status); }); });
}

void SDKInitializer::OnDependencyRechecked(DependencyStatus status) {
  if (status == DependencyStatus::Available) {
    InitializeFirebaseComponents();
    Console::Log("Firebase: dependencies repaired, Firebase initialized");
  } else {
    Console::LogError(std::string("Could not resolve all Firebase dependencies: ") + DependencyStatusName(status));
  }
}

void SDKInitializer::InitializeFirebaseComponents() {
  // The game name default goes in, and the event below lets listeners add theirs, before
  // InitializeRemoteConfig is called. The flags are set ahead of the event, so its listeners
  // already see the service as ready.
  RemoteConfigManager::AddDefaultBeforeInitialize(StringConstants::RC_GAME_NAME, gameNameForEvent);
  isFirebaseInitialized = true;
  GameAnalytics::SetFirebaseInitialized(true);
  RemoteConfigManager::State().isFirebaseInitialized = true;
  firebaseAppName = AnalyticsService::Global().DefaultInstanceName();
  beforeInitializeRemoteConfigEvent.Invoke();
  RemoteConfigManager::InitializeRemoteConfig();
  SubscribeHandlers();
}

void SDKInitializer::SubscribeHandlers() {
  // A subscription id of 0 means not subscribed. The link's id stands for all three, as they are
  // taken and released together.
  if (linkSubscription) return;
  linkSubscription = DynamicLinks::Global().linkReceived().Add([](const DynamicLink& link) {
    Console::Log("DynamicLinks_DynamicLinkReceived " + link.url);
    if (link.url.find("utm_source") != std::string::npos) Console::Log("This user from source " + link.url);
  });
  tokenSubscription = PushMessaging::Global().AddTokenReceived(
      [](const std::string& token) { AttributionService::Global().UpdateServerUninstallToken(token); });
  messageSubscription = PushMessaging::Global().messageReceived().Add([](const PushMessage&) {});
}

void SDKInitializer::UnsubscribeHandlers() {
  if (linkSubscription) DynamicLinks::Global().linkReceived().Remove(linkSubscription);
  if (tokenSubscription) PushMessaging::Global().RemoveTokenReceived(tokenSubscription);
  if (messageSubscription) PushMessaging::Global().messageReceived().Remove(messageSubscription);
  // Clearing the ids makes a second call do nothing and lets SubscribeHandlers subscribe again.
  linkSubscription = tokenSubscription = messageSubscription = 0;
}

// ---- the timed steps ----

void SDKInitializer::BuildStepTable() {
  sdkInitDic.clear();
  // This step answers true whatever happens inside it, so the attribution start cannot stop the
  // sequence.
  sdkInitDic.emplace_back(ThirdPartySDK::APPSFLYER, [this] {
    InitializeAppsFlyers();
    return true;
  });
  Step services = GameServicesStepOverride();
  if (!services)
    services = ComponentStep<GameServices>(engine(), GameServices::Instance(), "game-services client",
                                           [](GameServices& g) { g.Initialize(); });
  sdkInitDic.emplace_back(ThirdPartySDK::ZENTRI_SERVICES, std::move(services));
  Step ads = AdsStepOverride();
  if (!ads)
    ads = ComponentStep<AdsController>(engine(), AdsController::Instances(), "ads controller",
                                       [](AdsController& a) { a.InitAllAdsNetwork(); });
  sdkInitDic.emplace_back(ThirdPartySDK::ORVANE_ADS_SERVICES, std::move(ads));
}

// The wait follows each step, the last included: 0.1 s, then three steps with 0.2 s after each,
// puts the session counting at about 0.7 s. A step answering false leaves the coroutine at once,
// so the counting is skipped too.
Routine SDKInitializer::RunSteps() {
  co_await WaitForSeconds(FIRST_STEP_DELAY);
  for (size_t i = 0; i < sdkInitDic.size(); ++i) {
    if (!sdkInitDic[i].second()) {
      Console::LogError("SDK start-up stopped at step " + std::to_string(static_cast<int32_t>(sdkInitDic[i].first)));
      co_return;
    }
    co_await WaitForSeconds(STEP_INTERVAL);
  }
  SetupSessionTimeCount();
}

void SDKInitializer::SetupSessionTimeCount() {
  int32_t session = SDKLogsPrefs::SessionID();
  // The count stays at its maximum, because adding one there would overflow a signed integer.
  if (session < std::numeric_limits<int32_t>::max()) ++session;
  SDKLogsPrefs::SetSessionID(session);

  if (SDKLogsPrefs::firstOpen()) {
    SDKLogsPrefs::SetFirstOpen(false);
    // The date is stored before the day calculation below reads it, so a first launch comes out as
    // day 0.
    SDKLogsPrefs::SetFirstOpenTime(CheatClock::Global().Now());
    GameAnalytics::LogEventAppsFlyer("af_complete_registration", {});
  } else {
    GameAnalytics::LogEventAppsFlyer("af_login", {{"session_id", std::to_string(session)}});
  }

  // Truncation counts whole elapsed days, not calendar dates: 129,600 seconds is 1.5 days and
  // gives 1.
  double daysBetween =
      std::trunc(DateTime::SecondsBetween(CheatClock::Global().Now(), SDKLogsPrefs::firstOpenTime()) / 86400.0);
  // The range is tested while the value is still a double, since converting one that does not fit
  // in an int32_t is undefined behaviour.
  int32_t days = daysBetween >= 2147483647.0    ? std::numeric_limits<int32_t>::max()
                 : daysBetween <= -2147483648.0 ? std::numeric_limits<int32_t>::min()
                                                : static_cast<int32_t>(daysBetween);
  // An engaged day is counted when the day differs from the one stored by the previous launch, so
  // further launches on the same day add nothing. The stored day must be overwritten only after
  // this comparison.
  if (SDKLogsPrefs::DayFromInstall() != days) {
    int32_t engaged = SDKLogsPrefs::EngageDay();
    if (engaged < std::numeric_limits<int32_t>::max()) ++engaged;
    SDKLogsPrefs::SetEngageDay(engaged);
  }
  SDKLogsPrefs::SetDayFromInstall(days);

  // Session 5 on day 3 with 2 engaged days is sent as "ss5:dfi3:d2".
  GameAnalytics::LogFirebaseUserProperty("session_id", "ss" + std::to_string(SDKLogsPrefs::SessionID()) + ":dfi" +
                                                           std::to_string(SDKLogsPrefs::DayFromInstall()) + ":d" +
                                                           std::to_string(SDKLogsPrefs::EngageDay()));
}

// ---- attribution ----

void SDKInitializer::InitializeAppsFlyers() {
  Console::Log("AppsFlyer Init");
  AttributionService& af = AttributionService::Global();
  af.SetIsDebug(isAppsflyerDebug);
  // With getConversionData off no listener is passed. Otherwise the service is given this
  // component itself, which is why OnDestroy clears the listener.
  af.InitSDK(GameSDKSettings::State().appsflyerKey, GameSDKSettings::State().appleAppId,
             getConversionData ? this : nullptr);
  af.StartSDK();
  State().isAFinitialized = true;
}

std::vector<AnalyticsParameter> SDKInitializer::ToEventParameters(const AttributionData& data,
                                                                  std::string_view logPrefix) {
  std::vector<AnalyticsParameter> parameters;
  for (const auto& [key, value] : data) {
    if (!value) continue;
    Console::LogDebug(std::string(logPrefix) + " " + key + " " + *value);
    parameters.emplace_back(key, *value);
  }
  return parameters;
}

// Each non-empty payload is forwarded to analytics, but the install's source is stored at most
// once, guarded by the two obtained flags.
void SDKInitializer::onConversionDataSuccess(const std::string& conversionData) {
  AttributionService::Global().AFLog("didReceiveConversionData", conversionData);
  if (conversionData.empty()) return;
  AttributionData data = AttributionService::CallbackStringToDictionary(conversionData);
  GameAnalytics::LogEventFirebase("appsflyer_conversion_data", ToEventParameters(data, "conversionData"));

  // The install's source is taken from the first conversion data naming a campaign, and kept for good.
  if (isObtainedDeeplinkAF() || isObtainedDeeplinkFB()) return;
  const std::string* campaign = Find(data, CAMPAIGN_SOURCE);
  // Nothing is marked as obtained here, so a later callback that names a campaign can still set
  // the source.
  if (!campaign) return;
  SetIsObtainedDeeplinkAF(true);
  OrvanePrefs::SetCampaignSource(*campaign);
  GameAnalytics::LogFirebaseUserProperty("trafic_source", *campaign);
  // The network source is looked up only in the payload that supplied the campaign, and stays as
  // it was if that payload has none.
  if (const std::string* media = Find(data, MEDIA_SOURCE)) {
    OrvanePrefs::SetNetworkSource(*media);
    GameAnalytics::LogFirebaseUserProperty("network_source", *media);
  }
}

void SDKInitializer::onConversionDataFail(const std::string& error) {
  AttributionService::Global().AFLog("didReceiveConversionDataWithError", error);
}

// Unlike the conversion data, this payload is only logged and forwarded; the stored campaign and
// network source are left alone.
void SDKInitializer::onAppOpenAttribution(const std::string& attributionData) {
  AttributionService::Global().AFLog("onAppOpenAttribution", attributionData);
  if (attributionData.empty()) return;
  AttributionData data = AttributionService::CallbackStringToDictionary(attributionData);
  GameAnalytics::LogEventFirebase("appsflyer_attribution_data", ToEventParameters(data, "attributionData"));
}

void SDKInitializer::onAppOpenAttributionFailure(const std::string& error) {
  AttributionService::Global().AFLog("onAppOpenAttributionFailure", error);
}

void SDKInitializer::OnHideUnity(bool isGameShown) { Time::SetTimeScale(isGameShown ? 1.0f : 0.0f); }

// Being static, this can be read without a component at hand. InitializeAppsFlyers sets its flag
// once the attribution service has been told to start.
SDKInitializer::SharedState& SDKInitializer::State() { return GameContext::Current().Get<SharedState>(); }
