// Starts the outside services at launch, in a fixed order: the analytics service's asynchronous start
// (which, when ready, starts remote configuration and subscribes to push messages and dynamic links), then
// on a timed sequence the attribution service (0.1 s), the game-services client (0.3 s), the advert
// networks (0.5 s) and the per-launch session counting (0.7 s). It also receives the attribution data,
// forwards them to analytics and remembers the install's campaign and network source.
//
// Every continuation of the analytics start and of the remote-configuration fetch is handed to the main
// thread before it touches the game's state.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/Event.h"
#include "platform/outside/AnalyticsService.h"
#include "platform/outside/AttributionService.h"
#include "platform/scene/Component.h"
#include "platform/time/Routine.h"
#include "services/GameAnalytics.h"

enum class ThirdPartySDK : int32_t {
  FB_SDK = 0,
  FIREBASE = 1,
  APPSFLYER = 2,
  ZENTRI_SERVICES = 3,
  ORVANE_ADS_SERVICES = 4
};

class SDKInitializer : public Component, public IConversionListener {
 public:
  static constexpr const char* MEDIA_SOURCE = "media_source";
  static constexpr const char* CAMPAIGN_SOURCE = "campaign_id";
  static constexpr const char* PREF_DEEPLINK_FB = "has_sent_facebook_deeplink";
  static constexpr const char* PREF_DEEPLINK_AF = "has_sent_conversionData";
  static constexpr float FIRST_STEP_DELAY = 0.1f;
  static constexpr float STEP_INTERVAL = 0.2f;

  // A step of the start-up table; answering false stops the sequence (later steps and the session counting
  // do not run in this launch).
  using Step = std::function<bool()>;

  // --- authored fields ---
  std::string gameNameForEvent;  // the built-in default of "palvoran_for_event"
  bool isAppsflyerDebug = false;
  bool getConversionData = true;
  std::string UWPAppID;
  // Raised just before remote configuration starts, so other components can add defaults.
  Event<> beforeInitializeRemoteConfigEvent;

  // --- state ---
  std::vector<std::pair<ThirdPartySDK, Step>> sdkInitDic;  // in the order the steps run
  bool isFirebaseInitialized = false;
  std::string firebaseAppName;  // the analytics service's default app instance
  int32_t currentInitSdkIndex = -1;
  bool tokenSent = false;
  // The fields every start-up component shares, one set per game context.
  struct SharedState {
    bool isAFinitialized = false;
  };
  static SharedState& State();

  // Attribution sources already captured (kept in the preference store).
  static bool isObtainedDeeplinkFB();
  static void SetIsObtainedDeeplinkFB(bool value);
  static bool isObtainedDeeplinkAF();
  static void SetIsObtainedDeeplinkAF(bool value);
  static bool checkGetSourceDone();

  // The steps that start the game-services client and the advert networks. By default they call
  // GameServices::Instance()->Initialize() and AdsController::Instances()->InitAllAdsNetwork(); a tool or a
  // test may replace them before the component starts (an empty function restores the default).
  static void SetGameServicesStep(Step step);
  static void SetAdsStep(Step step);

  // Counts this launch: session number, first-open date, install-relative day, engaged days, and the
  // attribution events "af_complete_registration" or "af_login".
  void SetupSessionTimeCount();
  // The attribution start: debug mode, initialise with the settings' dev key and app id, start.
  void InitializeAppsFlyers();
  // What runs once the analytics service is ready.
  void InitializeFirebaseComponents();

  // Attribution callbacks.
  void onConversionDataSuccess(const std::string& conversionData) override;
  void onConversionDataFail(const std::string& error) override;
  void onAppOpenAttribution(const std::string& attributionData) override;
  void onAppOpenAttributionFailure(const std::string& error) override;

  // The analytics parameters of an attribution callback's entries (absent values left out), writing
  // `logPrefix` + " " + key + " " + value to the console for each.
  static std::vector<AnalyticsParameter> ToEventParameters(const AttributionData& data, std::string_view logPrefix);
  // Shows or hides the game for the social SDK: time scale 1 when shown, 0 when hidden.
  void OnHideUnity(bool isGameShown);

  void ReadFields(const Fields& fields) override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void StartFirebase();
  void OnDependencyChecked(DependencyStatus status);
  void OnDependencyRepaired();
  void OnDependencyRechecked(DependencyStatus status);
  void BuildStepTable();
  Routine RunSteps();
  void SubscribeHandlers();
  void UnsubscribeHandlers();
  // A function, callable from any thread, that runs work on this component on the main thread at the
  // next frame, unless the component is gone by then.
  using Poster = std::function<void(std::function<void(SDKInitializer&)>)>;
  Poster MainThreadPoster();

  std::shared_ptr<SDKInitializer*> self;  // cleared when the component goes, read by posted work
  uint64_t linkSubscription = 0;
  uint64_t tokenSubscription = 0;
  uint64_t messageSubscription = 0;
};
