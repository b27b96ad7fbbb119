// A headless world for advert tests: an engine with the simulated networks attached, an in-memory store,
// a settable cheat-resistant clock, a remote configuration whose "ads_config" a test sets, an analytics
// service that records what it is sent, and an ads controller built from a template with the adapters a
// test names, in scene order.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ads/AdsController.h"
#include "ads/AdsRegistration.h"
#include "ads/AudienceAdsManager.h"
#include "ads/BaseAds.h"
#include "ads/GameSDKSettings.h"
#include "ads/SDKDataAssets.h"
#include "platform/base/Console.h"
#include "platform/base/GameContext.h"
#include "platform/clock/CheatClock.h"
#include "platform/net/Reachability.h"
#include "platform/outside/AnalyticsService.h"
#include "platform/outside/RemoteConfigService.h"
#include "platform/outside/ads/AdNetworks.h"
#include "platform/outside/ads/AdOverlay.h"
#include "platform/outside/ads/SimulatedAdNetwork.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Template.h"
#include "services/GameAnalytics.h"
#include "services/OrvanePrefs.h"
#include "services/RemoteConfigManager.h"
#include "services/SDKLogsPrefs.h"
#include "util/Prefs.h"

namespace adstest {

class FakeRemoteConfig : public RemoteConfigService {
 public:
  std::map<std::string, RemoteConfigValue::Holder> remote;
  void SetDefaults(const std::map<std::string, RemoteConfigValue::Holder>& d) override { defaults = d; }
  void Fetch(double, std::function<void(const RemoteFetchResult&)> done) override { done({true, ""}); }
  bool Activate() override { return false; }
  std::optional<RemoteConfigValue> GetValue(const std::string& key) const override {
    if (auto it = remote.find(key); it != remote.end())
      return RemoteConfigValue(it->second, RemoteConfigValue::Source::Remote);
    if (auto it = defaults.find(key); it != defaults.end())
      return RemoteConfigValue(it->second, RemoteConfigValue::Source::Default);
    return std::nullopt;
  }

 private:
  std::map<std::string, RemoteConfigValue::Holder> defaults;
};

class RecordingAnalytics : public AnalyticsService {
 public:
  std::vector<AnalyticsEvent> events;
  void CheckDependencies(std::function<void(DependencyStatus)> done) override { done(DependencyStatus::Available); }
  void FixDependencies(std::function<void()> done) override { done(); }
  std::string DefaultInstanceName() override { return DefaultAppName; }
  void LogEvent(const std::string& name, const std::vector<AnalyticsEventParameter>& parameters) override {
    events.push_back({name, parameters});
  }
  void SetUserId(const std::string&) override {}

  // The "ad_request_type" texts of the "ads_info" events, in order.
  std::vector<std::string> AdRequestTypes() const {
    std::vector<std::string> out;
    for (const auto& e : events) {
      if (e.name != "ads_info") continue;
      for (const auto& p : e.parameters)
        if (p.name == "ad_request_type") out.push_back(std::get<std::string>(p.value));
    }
    return out;
  }
};

// One adapter of the controller's scene: its component type and whether it is the main mediation.
struct Adapter {
  std::string type;
  bool main = false;
};

class AdsWorld : public ::testing::Test {
 protected:
  AdsWorld()
      : clock(
            nullptr, [this] { return wall; }, [this] { return mono; }) {
    echo = Console::Echo();
    Console::SetEcho(false);
    remoteConfig = std::make_shared<FakeRemoteConfig>();
    analytics = std::make_shared<RecordingAnalytics>();
    StartLaunch();
    // The install is old enough for the first-open rule unless a test says otherwise.
    SDKLogsPrefs::SetFirstOpenTime(clock.Now().AddDays(-2));
  }

  ~AdsWorld() override {
    EndLaunch();
    Console::SetEcho(echo);
  }

  // A launch of the game: a fresh game context with this world's store, clock and stand-in services, the
  // advert layer registered, and fresh networks bound to the engine.
  void StartLaunch() {
    context.reset();
    context = std::make_unique<GameContext>();
    PlayerPrefs::SetStore(&prefs);
    CheatClock::SetGlobal(&clock);
    attachment = std::make_unique<AdNetworksAttachment>(engine);
    RemoteConfigService::Install(remoteConfig);
    RemoteConfigManager::State().isFirebaseInitialized = true;
    AnalyticsService::Install(analytics);
    GameAnalytics::SetFirebaseInitialized(true);
    RegisterAdsComponents();
    ConfigureNetworks();
  }
  // The context stays until the next launch (or the end of the test, after the engine).
  void EndLaunch() {
    DestroyController();
    attachment.reset();
  }
  // Ends this launch and starts the next one: what the store holds is kept, everything else starts afresh.
  void Relaunch() {
    EndLaunch();
    StartLaunch();
  }

  // Networks that initialise and fill fast and always, with one-second adverts.
  void ConfigureNetworks() {
    for (AdNetworkSlot slot : {AdNetworkSlot::First, AdNetworkSlot::Second}) {
      AdNetworkSimSettings s;
      s.name = slot == AdNetworkSlot::First ? "First Test Network" : "Second Test Network";
      s.initLatencySeconds = 0.05f;
      for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen, AdFormat::Banner}) {
        s.For(f).loadLatencySeconds = 0.1f;
        s.For(f).durationSeconds = 1;
      }
      Network(slot).SetSettings(s);
    }
  }
  // Destroys the controller and its adapters.
  void DestroyController() {
    if (controllerObject) SceneObject::DestroyImmediate(controllerObject);
    controllerObject = nullptr;
    controller = nullptr;
  }

  SimulatedAdNetwork& Network(AdNetworkSlot slot) { return *AdNetworks::Simulated(slot); }
  SimulatedAdNetwork& First() { return Network(AdNetworkSlot::First); }
  SimulatedAdNetwork& Second() { return Network(AdNetworkSlot::Second); }

  // Sets the remote "ads_config" to the defaults with these network names.
  void RemoteNetworks(const std::vector<std::string>& names) {
    AdsNetworksConfig config;
    config.adNetworks = names;
    remoteConfig->remote[StringConstants::RC_NETWORK_CONFIG] = config.ToJson();
  }

  // Builds the controller with its adapters (children, in this order) from a template, as a scene would.
  AdsController* Build(const std::vector<Adapter>& adapters,
                       GettingConfigMethod mode = GettingConfigMethod::REMOTE_CONFIG) {
    nlohmann::json children = nlohmann::json::array();
    for (const Adapter& a : adapters)
      children.push_back({{"name", a.type}, {"components", {{{"type", a.type}, {"isMainMediation", a.main}}}}});
    nlohmann::json root = {{"name", "AdsController"},
                           {"components", {{{"type", "AdsController"}, {"loadConfigMode", static_cast<int>(mode)}}}},
                           {"children", children}};
    auto t = Template::FromJson("test/AdsController", root);
    controllerObject = t->Instantiate();
    controller = controllerObject->GetComponent<AdsController>();
    return controller;
  }

  // Builds, sets up the networks and waits until every adapter in use has its SDK initialised.
  AdsController* BuildReady(const std::vector<Adapter>& adapters) {
    Build(adapters);
    controller->InitAllAdsNetwork();
    engine.RunUntil([&] { return controller->IsInitialized(); }, 120);
    return controller;
  }

  std::vector<std::string> Order() const {
    std::vector<std::string> out;
    for (BaseAds* a : controller->adsNetworksList) out.push_back(a->GetSource());
    return out;
  }

  // Moves the cheat-resistant clock on (no frames run).
  void Advance(double seconds) {
    wall = wall.AddSeconds(seconds);
    mono += seconds;
  }
  void Frames(int n) { engine.RunFrames(n); }
  // Runs frames until the condition holds (at most `seconds` of frames).
  bool RunUntil(const std::function<bool()>& done, float seconds = 5) {
    return engine.RunUntil(done, static_cast<int>(seconds * 60));
  }

  // The launch's context goes last, after the engine and what its scenes hold.
  std::unique_ptr<GameContext> context;
  // The store, the clock and the engine outlive every launch.
  MemoryPrefStore prefs;
  DateTime wall = DateTime::FromParts(2024, 3, 1, 12, 0, 0, DateTimeKind::Utc);
  double mono = 1000;
  CheatClock clock;
  Engine engine;
  std::unique_ptr<AdNetworksAttachment> attachment;
  std::shared_ptr<FakeRemoteConfig> remoteConfig;
  std::shared_ptr<RecordingAnalytics> analytics;
  SceneObject* controllerObject = nullptr;
  AdsController* controller = nullptr;
  bool echo = true;
};

}  // namespace adstest
