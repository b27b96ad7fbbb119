// The start-up sequence: its timed steps, the analytics start on every path (with its continuations on the
// main thread), session counting across launches, and the attribution data with the install's source.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "ads/GameSDKSettings.h"
#include "app/AppsFlyersInitializer.h"
#include "platform/base/Console.h"
#include "platform/outside/DynamicLinks.h"
#include "platform/outside/PushMessaging.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "services/AnalyticsStartupFixture.h"
#include "services/GameServices.h"
#include "services/SDKLogsPrefs.h"

namespace {

// Boots SDKInitializer on an Engine and reads what the start-up leaves behind: the marks of the
// timed steps, the events sent to analytics and attribution, and the stored preferences. Two
// clocks of progress matter: the timed steps follow the frames a test runs, while the analytics
// start answers on its own and is waited for with Pump. The recording steps stand in for the
// game-services and advert clients; StartLaunch drops them, so a test that wants them puts them in
// again before Boot. ConversionDataTest builds on the same set-up to feed attribution data to the
// running component.
class StartupTest : public AnalyticsStartupFixture {
 protected:
  struct Mark {
    std::string what;
    double at;  // game seconds since the engine started
  };

  void SetUp() override {
    AnalyticsStartupFixture::SetUp();
    InstallRecordingSteps();
  }

  // The game-services and advert steps record when they run instead of starting those clients.
  void InstallRecordingSteps() {
    SDKInitializer::SetGameServicesStep([this] {
      marks.push_back({"game services", Time::GameTime()});
      return true;
    });
    SDKInitializer::SetAdsStep([this] {
      marks.push_back({"ads", Time::GameTime()});
      // The flag is read when the step runs, not when it is installed, so a test may still change
      // it after SetUp.
      return adsStepSucceeds;
    });
  }

  // The component starts only with the engine's first frame, so the caller can still add listeners
  // through the returned pointer before running one. The tests create their Engine before calling
  // this.
  SDKInitializer* Boot() {
    SDKInitializer* sdk = SceneObject::Create("SDKInitializer")->AddComponent<SDKInitializer>();
    sdk->gameNameForEvent = "spirebound";
    return sdk;
  }

  // One launch on a fresh engine and the same store: runs a second of game time, then until the analytics
  // start has answered and, when it succeeded, the fetch has finished.
  void RunLaunch() {
    StartLaunch();
    InstallRecordingSteps();
    Engine engine;
    Boot();
    // Sixty frames cover the whole timed sequence, whose last step comes 0.7 seconds after the
    // start.
    engine.RunFrames(60);
    // On failure this leaves only the helper; the calling test goes on to its own checks.
    ASSERT_TRUE(
        Pump(engine, [this] { return analytics().PendingCompletions() == 0 && remoteConfig().PendingFetches() == 0; }));
    engine.RunFrames(2);
  }

  std::vector<Mark> marks;
  bool adsStepSucceeds = true;
};

TEST_F(StartupTest, StepsRunAtTheirTimesThenSessionCounting) {
  Engine engine;
  Boot();
  double attributionAt = -1, sessionAt = -1;
  for (int frame = 0; frame < 60; ++frame) {
    // Single ticks let the loop note the first frame in which each change shows. A time still at
    // -1 afterwards means the change never came, and the comparisons below fail.
    engine.Tick(1.0f / 60.0f);
    if (attributionAt < 0 && attribution().Started()) attributionAt = Time::GameTime();
    // The session id reads -1 until counting has run and 0 in the first session, so the first 0
    // marks the moment of counting.
    if (sessionAt < 0 && SDKLogsPrefs::SessionID() == 0) sessionAt = Time::GameTime();
  }
  // The component starts in the first frame; its waits are measured from there, in whole frames.
  const double start = 1.0 / 60.0, frame = 1.0 / 60.0;
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[0].what, "game services");
  EXPECT_EQ(marks[1].what, "ads");
  EXPECT_NEAR(attributionAt - start, 0.1, frame);
  EXPECT_NEAR(marks[0].at - start, 0.3, frame);
  EXPECT_NEAR(marks[1].at - start, 0.5, frame);
  // One frame of tolerance either way: counting is due at about 0.717 seconds of game time, and
  // 0.700 to 0.733 is accepted.
  EXPECT_NEAR(sessionAt - start, 0.7, frame);

  EXPECT_TRUE(SDKInitializer::State().isAFinitialized);
  EXPECT_EQ(attribution().DevKey(), GameSDKSettings::State().appsflyerKey);
  EXPECT_EQ(attribution().AppId(), GameSDKSettings::State().appleAppId);
  EXPECT_TRUE(attribution().HasListener());
  EXPECT_FALSE(attribution().InstallId().empty());
}

TEST_F(StartupTest, AFailingStepStopsTheSequence) {
  adsStepSucceeds = false;
  Engine engine;
  Console::Capture capture;
  Boot();
  engine.RunFrames(90);
  // The advert step records its mark before it reports failure, so both marks are there; what must
  // be missing is the session counting after it.
  EXPECT_EQ(marks.size(), 2u);
  EXPECT_EQ(SDKLogsPrefs::SessionID(), -1);
  EXPECT_TRUE(attribution().EventNames().empty());
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "SDK start-up stopped"));
}

TEST_F(StartupTest, TheBuiltInAdvertStepFailsWithoutAnAdsController) {
  // No override: the game-services client really starts (no server configured) and there is no controller.
  StartLaunch();
  {
    Engine engine;
    Console::Capture capture;
    Boot();
    engine.RunFrames(90);
    // A first-open time that is no longer the default shows that the game-services step did its
    // work before the advert step failed.
    EXPECT_NE(OrvanePrefs::FirstOpen(), DateTime());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "SDK start-up: no ads controller to start"));
    EXPECT_EQ(SDKLogsPrefs::SessionID(), -1);
  }
}

TEST_F(StartupTest, AnalyticsStartOnEveryPath) {
  struct Case {
    const char* name;
    LocalAnalyticsService::StartMode mode;
    bool ready;
    const char* line;  // a console line the path writes
  };
  const Case cases[] = {
      {"available", LocalAnalyticsService::StartMode::Available, true, "Firebase: checking dependencies"},
      {"repaired", LocalAnalyticsService::StartMode::NeedsRepair, true, "Firebase: dependencies repaired"},
      {"repair fails", LocalAnalyticsService::StartMode::RepairFails, false,
       "Could not resolve all Firebase dependencies: UnavailableMissing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store.DeleteAll();
    StartAfresh();
    InstallRecordingSteps();
    // This is a copy, so the new start mode counts only once Configure has taken it.
    auto s = analytics().settings();
    s.start = c.mode;
    analytics().Configure(s);
    // Logged before analytics are ready, so the event has to be held. A start that succeeds sends
    // it later; one that fails leaves it as the single held event.
    GameAnalytics::LogEventFirebase("early");

    Engine engine;
    Console::Capture capture;
    SDKInitializer* sdk = Boot();
    // A default thread id matches no running thread, so a continuation that never ran fails the
    // comparisons below just as one on another thread would.
    std::thread::id beforeRemoteConfigOn, fetchDoneOn;
    sdk->beforeInitializeRemoteConfigEvent.Add([&] { beforeRemoteConfigOn = std::this_thread::get_id(); });
    RemoteConfigManager::OnRemoteConfigDone().Add([&] { fetchDoneOn = std::this_thread::get_id(); });
    engine.RunFrames(2);
    // The paths end differently: a successful start goes on to finish the fetch, while a failed
    // one shows its end only by the console line. Waiting for the flag alone would time out on the
    // failing path.
    ASSERT_TRUE(Pump(engine, [&] {
      return RemoteConfigManager::State().firebaseFectchComplete || capture.Contains("Could not resolve");
    }));

    EXPECT_TRUE(capture.Contains(c.line));
    EXPECT_EQ(sdk->isFirebaseInitialized, c.ready);
    EXPECT_EQ(GameAnalytics::isFirebaseInitialized(), c.ready);
    EXPECT_EQ(RemoteConfigManager::State().isFirebaseInitialized, c.ready);
    EXPECT_EQ(analytics().EventNames(), c.ready ? std::vector<std::string>{"early"} : std::vector<std::string>{});
    EXPECT_EQ(DynamicLinks::Global().linkReceived().Count(), c.ready ? 1u : 0u);
    if (c.ready) {
      EXPECT_EQ(sdk->firebaseAppName, AnalyticsService::DefaultAppName);
      EXPECT_EQ(RemoteConfigManager::GetString(StringConstants::RC_GAME_NAME), "spirebound");
      // Every continuation, the repaired path's included, ran on this thread.
      EXPECT_EQ(beforeRemoteConfigOn, std::this_thread::get_id());
      EXPECT_EQ(fetchDoneOn, std::this_thread::get_id());
    } else {
      EXPECT_EQ(GameAnalytics::HeldCount(), 1u);
      // Without a started remote config the caller's own fallback, 7, comes back.
      EXPECT_EQ(RemoteConfigManager::GetLong(StringConstants::RC_CHECKING_LEVEL_AMOUNT, 7), 7);
    }
  }
}

TEST_F(StartupTest, AStalledAnalyticsStartHoldsEventsWhileTheStepsGoOn) {
  // Held before Boot, so the start cannot be answered while the sixty frames run.
  analytics().HoldCompletions(true);
  Engine engine;
  Boot();
  engine.RunFrames(60);
  GameAnalytics::LogGamePlayData(1, GAMEPLAY_STATE::START_LEVEL);
  // Counting and its attribution event happen although analytics have not answered: the timed
  // steps do not wait for them.
  EXPECT_EQ(SDKLogsPrefs::SessionID(), 0);
  EXPECT_EQ(attribution().EventNames(), (std::vector<std::string>{"af_complete_registration"}));
  EXPECT_TRUE(analytics().Events().empty());

  analytics().HoldCompletions(false);
  ASSERT_TRUE(Pump(engine, [] { return GameAnalytics::isFirebaseInitialized(); }));
  // The single call for level 1 yields two events, the once-only first start and the general one,
  // and both were kept in order while the start was stalled.
  EXPECT_EQ(analytics().EventNames(), (std::vector<std::string>{"stage_1_first_start", "stage_start"}));
}

TEST_F(StartupTest, SessionCountersAcrossThreeLaunchesOnTwoDays) {
  struct Launch {
    DateTime at;
    int32_t session, dayFromInstall, engageDay;
  };
  const DateTime day1 = DateTime::FromParts(2024, 3, 1, 9, 0, 0, DateTimeKind::Utc);
  // Nine hours on is 18:00 of the same day, so both day counters stay at 0 while the session goes
  // to 1. Twenty-five hours on is 10:00 the next day, and both turn to 1.
  const Launch launches[] = {
      {day1, 0, 0, 0},
      {day1.AddHours(9), 1, 0, 0},
      {day1.AddHours(25), 2, 1, 1},
  };
  for (const Launch& l : launches) {
    SCOPED_TRACE(l.session);
    // Both clocks move by the same span, and this line must come first because it measures from
    // the old wall time.
    mono += DateTime::SecondsBetween(l.at, wall);
    wall = l.at;
    RunLaunch();
    EXPECT_EQ(SDKLogsPrefs::SessionID(), l.session);
    EXPECT_EQ(SDKLogsPrefs::DayFromInstall(), l.dayFromInstall);
    EXPECT_EQ(SDKLogsPrefs::EngageDay(), l.engageDay);
    // Even the first launch reads false here, since the check comes after counting has run.
    EXPECT_FALSE(SDKLogsPrefs::firstOpen());
    EXPECT_EQ(SDKLogsPrefs::firstOpenTime().ToUniversalTime(), day1);
  }
  auto sent = attribution().Events();
  // One attribution event per launch: a registration without values for the first, then logins
  // that carry their session number.
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].name, "af_complete_registration");
  EXPECT_TRUE(sent[0].values.empty());
  EXPECT_EQ(sent[1].name, "af_login");
  EXPECT_EQ(sent[1].values, (std::map<std::string, std::string>{{"session_id", "1"}}));
  EXPECT_EQ(sent[2].values, (std::map<std::string, std::string>{{"session_id", "2"}}));
}

class ConversionDataTest : public StartupTest {
 protected:
  // Delivers each text as conversion data and lets it reach the component.
  void Deliver(Engine& engine, const std::vector<std::string>& texts) {
    for (const auto& t : texts) attribution().DeliverConversionData(t);
    engine.RunFrames(2);
  }
};

TEST_F(ConversionDataTest, TheCampaignSourceIsStoredOnceFromTheFirstDataNamingIt) {
  struct Case {
    const char* name;
    bool facebookSourceKnown;
    std::vector<std::string> deliveries;
    std::string campaign, network;
    bool afFlag;
  };
  // In the first case the organic data names no campaign and stores nothing, the second text
  // stores c-17 with "Default" for its missing network, and the third comes too late to replace
  // either, though it names a network. A null campaign also keeps its network from being stored.
  const Case cases[] = {
      {"no campaign, then one without a network",
       false,
       {R"({"af_status":"Organic"})", R"({"campaign_id":"c-17","af_status":"Non-organic"})",
        R"({"campaign_id":"c-99","media_source":"net-x"})"},
       "c-17",
       "Default",
       true},
      {"campaign and network together",
       false,
       {R"({"campaign_id":"c-5","media_source":"net-a"})", R"({"campaign_id":"c-6","media_source":"net-b"})"},
       "c-5",
       "net-a",
       true},
      {"an absent campaign value is no campaign",
       false,
       {R"({"campaign_id":null,"media_source":"net-a"})"},
       "Default",
       "Default",
       false},
      {"source already known from the social SDK",
       true,
       {R"({"campaign_id":"c-1","media_source":"net-a"})"},
       "Default",
       "Default",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store.DeleteAll();
    StartAfresh();
    InstallRecordingSteps();
    SDKInitializer::SetIsObtainedDeeplinkFB(c.facebookSourceKnown);
    // Marked ready by hand, so the conversion events are sent rather than held, whether or not the
    // real start has answered yet.
    GameAnalytics::SetFirebaseInitialized(true);
    Engine engine;
    Boot();
    engine.RunFrames(60);
    Deliver(engine, c.deliveries);

    // Every delivery is reported, including those that no longer change the stored source.
    EXPECT_EQ(analytics().EventNames(), std::vector<std::string>(c.deliveries.size(), "appsflyer_conversion_data"));
    EXPECT_EQ(OrvanePrefs::CampaignSource(), c.campaign);
    EXPECT_EQ(OrvanePrefs::NetworkSource(), c.network);
    EXPECT_EQ(SDKInitializer::isObtainedDeeplinkAF(), c.afFlag);
    // Either origin settles the question of the source, so one known from the social SDK counts
    // even though the attribution flag stays false.
    EXPECT_EQ(SDKInitializer::checkGetSourceDone(), c.afFlag || c.facebookSourceKnown);
  }
}

TEST_F(ConversionDataTest, EntriesWithValuesBecomeTextParameters) {
  GameAnalytics::SetFirebaseInitialized(true);
  Engine engine;
  Boot();
  engine.RunFrames(60);
  Console::Capture capture;
  Deliver(engine, {R"({"af_status":"Non-organic","is_first_launch":true,"campaign":null,"cost_cents":125})"});
  attribution().DeliverAppOpenAttribution(R"({"link":"https://spirebound.example/x","host":null})");
  engine.RunFrames(2);

  auto events = analytics().Events();
  ASSERT_EQ(events.size(), 2u);
  std::vector<std::pair<std::string, std::string>> params;
  // Reading each value as a string throws if a number or boolean was passed on in its own type, so
  // this also checks the conversion to text.
  for (const auto& p : events[0].parameters) params.emplace_back(p.name, std::get<std::string>(p.value));
  // The null campaign is left out, true becomes "True" and 125 becomes "125"; the last pair,
  // "test", is not in the delivered data but added on the way.
  EXPECT_EQ(params,
            (std::vector<std::pair<std::string, std::string>>{
                {"af_status", "Non-organic"}, {"is_first_launch", "True"}, {"cost_cents", "125"}, {"test", "True"}}));
  EXPECT_TRUE(capture.Contains("conversionData af_status Non-organic"));
  EXPECT_EQ(events[1].name, "appsflyer_attribution_data");
  ASSERT_EQ(events[1].parameters.size(), 2u);
  EXPECT_EQ(events[1].parameters[0].name, "link");
  EXPECT_TRUE(capture.Contains("attributionData link https://spirebound.example/x"));
}

TEST_F(ConversionDataTest, FailuresAndEmptyDataOnlyWriteTheAttributionLog) {
  GameAnalytics::SetFirebaseInitialized(true);
  Engine engine;
  Boot();
  engine.RunFrames(60);
  attribution().DeliverConversionDataFailure("timeout");
  attribution().DeliverAppOpenAttributionFailure("no link");
  // Empty data is written to the attribution log with nothing after the colon, and no analytics
  // event follows from it.
  attribution().DeliverConversionData("");
  engine.RunFrames(2);
  EXPECT_TRUE(analytics().Events().empty());
  EXPECT_EQ(attribution().LogLines(),
            (std::vector<std::string>{"didReceiveConversionDataWithError: timeout",
                                      "onAppOpenAttributionFailure: no link", "didReceiveConversionData: "}));
}

TEST_F(StartupTest, LinksAndPushTokenAfterTheAnalyticsStart) {
  PushMessaging::Settings push;
  push.token = "push-token-1";
  PushMessaging::Global().Configure(push);
  Engine engine;
  Boot();
  ASSERT_TRUE(Pump(engine, [] { return RemoteConfigManager::State().firebaseFectchComplete; }));
  engine.RunFrames(2);
  // The push token is handed on to attribution, which keeps it as its uninstall token.
  EXPECT_EQ(attribution().UninstallToken(), "push-token-1");

  Console::Capture capture;
  DynamicLinks::Global().RaiseLink("https://spirebound.example/invite?utm_source=friend");
  DynamicLinks::Global().RaiseLink("https://spirebound.example/plain");
  EXPECT_TRUE(capture.Contains("DynamicLinks_DynamicLinkReceived https://spirebound.example/plain"));
  // Two links were raised but only the first has a utm_source, so the source line appears once;
  // neither link becomes an analytics event.
  EXPECT_EQ(capture.Count("This user from source "), 1);
  EXPECT_TRUE(analytics().Events().empty());
}

TEST_F(StartupTest, StandAloneAttributionSendsConversionDataOncePerInstall) {
  GameAnalytics::SetFirebaseInitialized(true);
  for (int launch = 0; launch < 2; ++launch) {
    SCOPED_TRACE(launch);
    // Each round has a new engine and component but the same store, which is how the second launch
    // can know what the first has sent.
    Engine engine;
    auto* af = SceneObject::Create("AppsFlyer")->AddComponent<AppsFlyersInitializer>();
    af->devKey = "k-22-characters-long00";
    af->appID = "42";
    // The key and app id are set before this frame, in which the component starts; the data is
    // delivered after it.
    engine.RunFrames(1);
    attribution().DeliverConversionData(R"({"campaign_id":"c-3","media_source":"net"})");
    engine.RunFrames(2);
    EXPECT_EQ(attribution().DevKey(), "k-22-characters-long00");
  }
  // Two launches received the same data but only one event went out: the stored flag checked next
  // marks the install as reported.
  EXPECT_EQ(analytics().EventNames(), (std::vector<std::string>{"appsflyer_conversion_data"}));
  EXPECT_EQ(store.GetInt(SDKInitializer::PREF_DEEPLINK_AF), 1);
  // Unlike SDKInitializer, this component leaves the campaign source alone, although the data
  // names c-3.
  EXPECT_EQ(OrvanePrefs::CampaignSource(), "Default");
}

}  // namespace
