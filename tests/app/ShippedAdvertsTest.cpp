// The advert layer as the game ships it: the services prefab started as the game starts it (its start-up
// component sets the networks up), the shipped placement rules choosing the network, and the app-open,
// interstitial and rewarded adverts each reaching the adapter of the network the rules name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ads/AdsTestWorld.h"
#include "ads/AdLog.h"
#include "app/App.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Template.h"

namespace {

class ShippedAdvertsTest : public adstest::AdsWorld {
 protected:
  ShippedAdvertsTest() {
    RegisterAllComponents();
    Template::ClearCache();
  }
  ~ShippedAdvertsTest() override { Template::ClearCache(); }

  // The services object of the game, started; `beforeSetUp` runs before its first frame (audience data
  // that arrived early). Returns once the networks are set up and the first network has started.
  void StartServices(const std::function<void()>& beforeSetUp = {}) {
    auto services = Template::Load("prefabs/Services");
    ASSERT_TRUE(services);
    controllerObject = services->Instantiate();
    controller = AdsController::Instances();
    ASSERT_NE(controller, nullptr);
    if (beforeSetUp) beforeSetUp();
    ASSERT_TRUE(RunUntil(
        [&] {
          BaseAds* google = controller->GetBaseAdsInstance("googleadsmanager");
          return google && google->sdkInitialized;
        },
        5))
        << "the networks were never set up";
  }

  static const AdCard* OnScreen(AdFormat format) {
    const AdCard* card = AdOverlay::CurrentCard();
    return card && card->format == format ? card : nullptr;
  }
  // Waits for an advert of the format, notes which network shows it, and closes it after its time.
  std::string WatchToTheEnd(AdFormat format) {
    if (!RunUntil([&] { return OnScreen(format) != nullptr; }, 5)) return "nothing shown";
    std::string network = OnScreen(format)->networkName;
    RunUntil([] { return AdOverlay::CardSecondsLeft() <= 0; }, 3);
    AdOverlay::PressClose();
    Frames(6);  // the delivery, 50 ms later
    return network;
  }
  // Asks for a rewarded video until one is shown (the first ask of a network only starts its load).
  std::string Rewarded(bool& rewarded) {
    for (int ask = 0; ask < 3; ++ask) {
      controller->ShowRewardedVideo([&](bool got) { rewarded = got; }, 1, "StartGame");
      if (RunUntil([&] { return OnScreen(AdFormat::Rewarded) != nullptr; }, 0.2f))
        return WatchToTheEnd(AdFormat::Rewarded);
      RunUntil([&] { return controller->IsRewardedVideoAvailable(); }, 3);
    }
    return "nothing shown";
  }
  // The same for an interstitial at placement 1, once the rules allow one.
  std::string Interstitial() {
    controller->ShowInterstitial([] {}, 1);  // the rules' clock starts at the first check
    Frames(6);
    Advance(61);
    for (int ask = 0; ask < 3; ++ask) {
      controller->ShowInterstitial([] {}, 1);
      if (RunUntil([&] { return OnScreen(AdFormat::Interstitial) != nullptr; }, 0.2f))
        return WatchToTheEnd(AdFormat::Interstitial);
      RunUntil([&] { return controller->IsInterstitialAvailable(); }, 3);
    }
    return "nothing shown";
  }
};

// With no audience weights the rules name their default network, a name-only one that never has an
// advert: the first network's adapter comes second, so it shows the app-open advert and takes over
// every request.
TEST_F(ShippedAdvertsTest, TheDefaultNetworkLeavesEveryAdvertToTheFirstNetwork) {
  StartServices();
  ASSERT_EQ(Order(), (std::vector<std::string>{"ironsource", "googleadsmanager"}));
  EXPECT_TRUE(AdLog::IsInitialized()) << "the overlay is part of the services";
  EXPECT_EQ(AdLog::LabelFor("ironsource"), AdLog::Label(0));
  EXPECT_EQ(AdLog::LabelFor("googleadsmanager"), AdLog::Label(1));

  controller->ShowOpenAds();  // as the loading screen does
  EXPECT_EQ(WatchToTheEnd(AdFormat::AppOpen), First().Name());

  bool rewarded = false;
  EXPECT_EQ(Rewarded(rewarded), First().Name());
  EXPECT_TRUE(rewarded);
  EXPECT_EQ(Interstitial(), First().Name());
  EXPECT_EQ(Second().Impressions(AdFormat::Rewarded) + Second().Impressions(AdFormat::Interstitial), 0);
}

// Audience weights that name the second network put its adapter first: it shows the interstitials and
// rewarded videos, and the first network's adapter, second, still shows the app-open advert.
TEST_F(ShippedAdvertsTest, WeightsNamingTheSecondNetworkLetItShowItsAdverts) {
  StartServices([] {
    AudienceAdsManager::Instance().LoadInterstitialData(nlohmann::json::parse(R"([{
        "positionId": 1, "name": "InGame", "interval": 0, "firstDelay": 60, "rewardVideoInterval": 0,
        "intervalInGame": 0, "mediations": {"ironsource": 0, "mopub": 0, "maxapplovin": 5}}])"));
  });
  ASSERT_EQ(Order(), (std::vector<std::string>{"maxapplovin", "googleadsmanager"}));

  controller->ShowOpenAds();
  EXPECT_EQ(WatchToTheEnd(AdFormat::AppOpen), First().Name());

  bool rewarded = false;
  EXPECT_EQ(Rewarded(rewarded), Second().Name());
  EXPECT_TRUE(rewarded);
  EXPECT_EQ(Interstitial(), Second().Name());
}

// Every network the rules can name has its adapter in the prefab, and the first network's adapter is the
// fallback behind it, so the app-open advert always has its adapter in second place.
TEST_F(ShippedAdvertsTest, EveryNetworkTheRulesCanNameHasItsAdapter) {
  for (const char* name : {"ironsource", "mopub", "maxapplovin"}) {
    SCOPED_TRACE(name);
    Relaunch();
    StartServices([name] {
      nlohmann::json weights = {{"ironsource", 0}, {"mopub", 0}, {"maxapplovin", 0}};
      weights[name] = 1;
      AudienceAdsManager::Instance().LoadInterstitialData(
          nlohmann::json::array({{{"positionId", 1}, {"name", "InGame"}, {"mediations", weights}}}));
    });
    EXPECT_EQ(Order(), (std::vector<std::string>{name, "googleadsmanager"}));
  }
}

}  // namespace
