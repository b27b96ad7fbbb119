// The app-open advert of the first network: shown after the loading screen once one is available, shown on
// return from the background only while no other advert request is in progress, and never when it was
// loaded 4 hours ago or more.
#include <gtest/gtest.h>

#include "AdsTestWorld.h"
#include "ads/GoogleAdsInstances.h"
#include "platform/outside/ads/AppStateEventNotifier.h"

namespace {

class AppOpenAdTest : public adstest::AdsWorld {
 protected:
  GoogleAdsInstances* ReadyGoogle() {
    RemoteNetworks({"googleadsmanager"});
    BuildReady({{"GoogleAdsInstances", true}});
    auto* google = dynamic_cast<GoogleAdsInstances*>(controller->adsNetworksList.front());
    EXPECT_NE(google, nullptr);
    if (google) {
      EXPECT_TRUE(RunUntil([&] { return google->IsAdAvailable(); })) << "loaded when the SDK started";
    }
    return google;
  }
  static bool AppOpenOnScreen() {
    return AdOverlay::CurrentCard() && AdOverlay::CurrentCard()->format == AdFormat::AppOpen;
  }
  static void ReturnFromBackground() {
    AppStateEventNotifier::Raise(AppState::Background);
    AppStateEventNotifier::Raise(AppState::Foreground);
  }
};

TEST_F(AppOpenAdTest, ShownAfterLoadingOnceAvailableAndHoldsTheRequestFlagWhileUp) {
  RemoteNetworks({"maxapplovin", "googleadsmanager"});
  First().SetLoadLatency(AdFormat::AppOpen, 1.5f);
  Build({{"GoogleAdsInstances"}, {"MaxInstances", true}});
  controller->InitAllAdsNetwork();
  ASSERT_EQ(Order(), (std::vector<std::string>{"maxapplovin", "googleadsmanager"}));
  controller->ShowOpenAds();  // before the networks have even started
  Frames(30);
  EXPECT_FALSE(AppOpenOnScreen());
  ASSERT_TRUE(RunUntil([] { return AppOpenOnScreen(); }, 3));
  Frames(1);
  EXPECT_TRUE(AdsController::State().isShowing) << "no other advert request while it is up";
  AdOverlay::PressClose();
  EXPECT_FALSE(AdsController::State().isShowing);
  int loads = First().LoadRequests(AdFormat::AppOpen);
  Frames(1);
  EXPECT_EQ(First().LoadRequests(AdFormat::AppOpen), loads) << "the next one was requested at the close";
  EXPECT_EQ(loads, 2);
}

TEST_F(AppOpenAdTest, ExpiresFourHoursAfterItWasLoaded) {
  struct Case {
    double ageSeconds;
    bool shown;
  };
  for (Case c : {Case{4 * 3600 - 1, true}, Case{4 * 3600 + 1, false}}) {
    SCOPED_TRACE(c.ageSeconds);
    GoogleAdsInstances* google = ReadyGoogle();
    ASSERT_NE(google, nullptr);
    Advance(c.ageSeconds);
    Console::Capture capture;
    ReturnFromBackground();
    EXPECT_EQ(AppOpenOnScreen(), c.shown);
    if (c.shown) {
      AdOverlay::PressClose();
    } else {
      EXPECT_TRUE(capture.Contains("Show open ads False False "));
      // The expired advert is replaced at the next load.
      int loads = First().LoadRequests(AdFormat::AppOpen);
      google->LoadOpenAd();
      EXPECT_EQ(First().LoadRequests(AdFormat::AppOpen), loads + 1);
      ASSERT_TRUE(RunUntil([&] { return google->IsAdAvailable(); }));
      ReturnFromBackground();
      EXPECT_TRUE(AppOpenOnScreen());
      AdOverlay::PressClose();
    }
    Relaunch();
  }
}

TEST_F(AppOpenAdTest, NeverOverAnotherAdvert) {
  GoogleAdsInstances* google = ReadyGoogle();
  ASSERT_NE(google, nullptr);
  google->LoadInterstitial();
  ASSERT_TRUE(RunUntil([&] { return google->IsInterstitialAvailable(); }));
  auto closed = std::make_shared<bool>(false);
  controller->ShowInterstitial([closed] { *closed = true; }, 1);
  ASSERT_TRUE(AdOverlay::IsCardShown());

  ReturnFromBackground();  // the interstitial is on screen
  EXPECT_EQ(AdOverlay::CurrentCard()->format, AdFormat::Interstitial);
  AdOverlay::PressClose();
  ReturnFromBackground();  // closed, but its result is still being delivered
  EXPECT_FALSE(AdOverlay::IsCardShown());

  ASSERT_TRUE(RunUntil([&] { return *closed; }));
  ReturnFromBackground();
  EXPECT_TRUE(AppOpenOnScreen()) << "once the interstitial's request is over";
  AdOverlay::PressClose();
}

}  // namespace
