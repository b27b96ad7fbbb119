// Which adapters the controller uses and in what order they are tried: main mediation first, the other
// chosen ones in reverse scene order, an unchosen scene adapter as the last fallback, the "emptyads"
// placeholder when the scene has none; both configuration modes and a broken remote configuration.
#include <gtest/gtest.h>

#include "AdsTestWorld.h"

namespace {
using adstest::Adapter;

// Fixes the list of adapters by three inputs: the scene order given to Build, the main mediation
// flag, and a configuration that has to be in place before InitAllAdsNetwork runs. That call fills
// adsNetworksList, which Order() turns into source names for comparison. Tests that loop over
// cases end each one with Relaunch, because a controller that has set up its networks keeps its
// list. The placeholder test and the last test go on to send requests through the list, to show
// that the order decides who serves an advert.
class AdsNetworkOrderTest : public adstest::AdsWorld {};

TEST_F(AdsNetworkOrderTest, OrderFromTheRemoteNetworkNames) {
  struct Case {
    const char* name;
    std::vector<Adapter> scene;
    std::vector<std::string> names;
    // Holds GetSource() texts such as "maxapplovin", the same vocabulary as the remote names,
    // whereas the scene lists component types such as "MaxInstances".
    std::vector<std::string> expected;
  };
  const Adapter google{"GoogleAdsInstances"}, max{"MaxInstances"}, maxMain{"MaxInstances", true};
  const Adapter iron{"IronSourceIntances"}, mopub{"MopubInstances"};
  // In the four-adapter case the scene is google, iron, maxMain, mopub and every one is named:
  // maxMain goes first for its flag, then the rest are read backwards as mopub, iron, google. In
  // the "unity" case the flag alone does not bring maxMain in, since no name matched it.
  const Case cases[] = {
      {"main mediation first, the other scene adapter as fallback",
       {google, maxMain},
       {"maxapplovin"},
       {"maxapplovin", "googleadsmanager"}},
      {"a name with no adapter is skipped",
       {google, maxMain},
       {"ironsource", "maxapplovin"},
       {"maxapplovin", "googleadsmanager"}},
      {"names matching nothing: only the first scene adapter", {google, maxMain}, {"unity"}, {"googleadsmanager"}},
      {"others in reverse scene order after the main one",
       {google, iron, maxMain, mopub},
       {"googleadsmanager", "ironsource", "maxapplovin", "mopub"},
       {"maxapplovin", "mopub", "ironsource", "googleadsmanager"}},
      {"the order of the names does not matter",
       {google, max},
       {"googleadsmanager", "maxapplovin"},
       {"maxapplovin", "googleadsmanager"}},
      {"names compare without case", {max}, {"MaxAppLovin"}, {"maxapplovin"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RemoteNetworks(c.names);
    Build(c.scene);
    controller->InitAllAdsNetwork();
    EXPECT_EQ(Order(), c.expected);
    // The flag marks an adapter that is alone in the list, so it is expected only in the "unity"
    // and "without case" rows, whose expected lists have one entry.
    for (BaseAds* a : controller->adsNetworksList) EXPECT_EQ(a->isUniqueBaseAds, c.expected.size() == 1);
    // Destroys this controller and makes a fresh game context, so the next case sets its networks
    // up from the start. The remote values survive, which is why every case writes its own names
    // first.
    Relaunch();
  }
}

TEST_F(AdsNetworkOrderTest, NetworksAreSetUpOncePerProcess) {
  RemoteNetworks({"maxapplovin"});
  Build({{"GoogleAdsInstances"}, {"MaxInstances", true}});
  controller->InitAllAdsNetwork();
  RemoteNetworks({"googleadsmanager"});
  // The second call must change nothing: the list is neither rebuilt from the new names nor
  // extended with the same adapters again.
  controller->InitAllAdsNetwork();
  EXPECT_EQ(Order(), (std::vector<std::string>{"maxapplovin", "googleadsmanager"}));
}

TEST_F(AdsNetworkOrderTest, NoAdapterGivesThePlaceholderAndEveryRequestFails) {
  RemoteNetworks({"maxapplovin"});
  Build({});
  controller->InitAllAdsNetwork();
  // The placeholder reports the source "BaseAds", while its object in the controller's hierarchy
  // is called "emptyads".
  ASSERT_EQ(Order(), std::vector<std::string>{"BaseAds"});
  EXPECT_NE(controllerObject->FindOrNull("emptyads"), nullptr);

  int rewardedFailed = 0, rewardedClosed = 0, interFailed = 0, interClosed = 0;
  controller->ShowRewardedVideo([&] { ++rewardedFailed; }, [&](bool) { ++rewardedClosed; }, 1, "StartGame");
  // Ten frames are about 167 ms, enough for the failure to be delivered 50 ms after it happens.
  // The interstitial request below would be dropped if this one were still in progress.
  Frames(10);
  controller->ShowInterstitial([&] { ++interFailed; }, [&] { ++interClosed; }, 1);
  Frames(10);
  EXPECT_EQ(rewardedFailed, 1);
  EXPECT_EQ(interFailed, 1);
  // Failure and close exclude each other: a request that failed must not also report a close.
  EXPECT_EQ(rewardedClosed + interClosed, 0);
}

TEST_F(AdsNetworkOrderTest, UnreadableOrBlankRemoteConfigurationUsesTheDefaults) {
  struct Case {
    const char* text;
    const char* logged;
  };
  // The first three texts are present but cannot be read as the record: broken JSON, an array in
  // place of an object, and a string where a list of names belongs. Blank text takes another path
  // and is logged as "null".
  const Case cases[] = {{"{not json", "Get networkConfig from remote fail "},
                        {"[1, 2]", "Get networkConfig from remote fail "},
                        {"{\"adNetworks\": \"maxapplovin\"}", "Get networkConfig from remote fail "},
                        {"   ", "Get networkConfig from remote null "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The text goes straight into the remote values because RemoteNetworks can only write a
    // well-formed record.
    remoteConfig->remote[StringConstants::RC_NETWORK_CONFIG] = std::string(c.text);
    Console::Capture capture;
    Build({{"GoogleAdsInstances"}, {"MaxInstances"}});
    controller->InitAllAdsNetwork();
    EXPECT_TRUE(capture.Contains(c.logged));
    // A failed read still leaves a configuration in the controller, filled with defaults; in
    // server mode the same member stays empty.
    ASSERT_TRUE(controller->networkConfig.has_value());
    EXPECT_EQ(controller->networkConfig->adNetworks, AdsNetworksConfig{}.adNetworks);
    EXPECT_EQ(controller->networkConfig->interInterval, 25);
    // The defaults name "ironsource" (absent here) and "maxapplovin".
    EXPECT_EQ(Order(), (std::vector<std::string>{"maxapplovin", "googleadsmanager"}));
    Relaunch();
  }
}

TEST_F(AdsNetworkOrderTest, ServerModeUsesTheAudienceNetworkChoice) {
  struct Case {
    const char* name;
    nlohmann::json interstitials;  // the server's audience data; null: none arrived
    std::vector<std::string> expected;
  };
  // The server weights give "maxapplovin" 5 and the others 0, so a choice by weight has one
  // possible result and the test does not depend on chance.
  const Case cases[] = {
      // The default choice "ironsource" has no adapter: the first scene adapter is the fallback.
      {"no server data", nullptr, {"googleadsmanager"}},
      {"server weights all on the second network",
       nlohmann::json::array({{{"positionId", 1},
                               {"name", "InGame"},
                               {"interval", 25},
                               {"firstDelay", 60},
                               {"rewardVideoInterval", 20},
                               {"mediations", {{"ironsource", 0}, {"mopub", 0}, {"maxapplovin", 5}}}}}),
       {"maxapplovin", "googleadsmanager"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.interstitials.is_null()) AudienceAdsManager::Instance().LoadInterstitialData(c.interstitials);
    Build({{"GoogleAdsInstances"}, {"MaxInstances", true}}, GettingConfigMethod::SERVER_ORVANE);
    controller->InitAllAdsNetwork();
    EXPECT_EQ(Order(), c.expected);
    // Server mode takes its choice from the audience data and leaves the remote record unset.
    EXPECT_FALSE(controller->networkConfig.has_value());
    Relaunch();
  }
}

TEST_F(AdsNetworkOrderTest, RequestsTryTheFirstAdapterThenFallBackToTheSecond) {
  RemoteNetworks({"maxapplovin", "googleadsmanager"});
  BuildReady({{"GoogleAdsInstances"}, {"MaxInstances", true}});
  ASSERT_EQ(Order(), (std::vector<std::string>{"maxapplovin", "googleadsmanager"}));
  BaseAds* google = controller->adsNetworksList[1];
  // The first (second-network) adapter never fills; the fallback has a video ready.
  Second().SetFillRate(AdFormat::Rewarded, 0);
  // The first network's adapter does not load by itself once its SDK is up, so the fallback's
  // video has to be asked for here.
  google->LoadRewardedVideo();
  ASSERT_TRUE(RunUntil([&] { return google->IsRewardedVideoAvailable(); }));

  // The callbacks share ownership of the counter, so one that is delivered late still writes to
  // live memory.
  auto closed = std::make_shared<int>(0);
  controller->ShowRewardedVideo([closed](bool) { ++*closed; }, 1, "StartGame");
  ASSERT_TRUE(AdOverlay::IsCardShown());
  EXPECT_EQ(AdOverlay::CurrentCard()->networkName, First().Name());
  // The index names the list entry that served the request: 0 is "maxapplovin", which had nothing,
  // and 1 is "googleadsmanager".
  EXPECT_EQ(controller->adsNetworkIndex(), 1);
  AdOverlay::PressClose();
  EXPECT_TRUE(RunUntil([&] { return *closed == 1; }));

  // Neither has one: the request fails and both were asked to load for next time.
  First().SetFillRate(AdFormat::Rewarded, 0);
  Frames(60);
  // Both counts are taken just before the request and compared right after it with no frame in
  // between, so a scheduled retry cannot be mistaken for the load that the request itself
  // triggers.
  int firstLoads = First().LoadRequests(AdFormat::Rewarded);
  int secondLoads = Second().LoadRequests(AdFormat::Rewarded);
  auto failed = std::make_shared<int>(0);
  Console::Capture capture;
  controller->ShowRewardedVideo([failed] { ++*failed; }, [closed](bool) { ++*closed; }, 1, "StartGame");
  EXPECT_EQ(First().LoadRequests(AdFormat::Rewarded), firstLoads + 1);
  EXPECT_EQ(Second().LoadRequests(AdFormat::Rewarded), secondLoads + 1);
  EXPECT_TRUE(RunUntil([&] { return *failed == 1; }));
  EXPECT_TRUE(capture.Contains("AdsController_Second Network No Ad"));
  // Still 1 from the first video: the failed request did not call its close action.
  EXPECT_EQ(*closed, 1);
}

}  // namespace
