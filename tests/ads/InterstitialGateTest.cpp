// The interstitial gates of the remote-configuration mode, on the cheat-resistant clock: the delay after the
// first launch, the interval between interstitials, the delay after a rewarded video (used up by one check),
// the return from a pause, and stored times in the future after the device clock was set back.
#include <gtest/gtest.h>

#include "AdsTestWorld.h"
#include "platform/outside/ads/AppStateEventNotifier.h"

namespace {

class InterstitialGateTest : public adstest::AdsWorld {
 protected:
  InterstitialGateTest() {
    RemoteNetworks({"maxapplovin"});
    BuildReady({{"MaxInstances", true}});
  }

  // Asks for an interstitial at placement 1, closes its card if one comes up, and answers how it ended:
  // "closed", "failed", or "none" when no callback came.
  std::string Request() {
    BaseAds* max = controller->adsNetworksList.front();
    RunUntil([&] { return max->IsInterstitialAvailable(); });
    auto outcome = std::make_shared<std::string>("none");
    controller->ShowInterstitial([outcome] { *outcome = "failed"; }, [outcome] { *outcome = "closed"; },
                                 ValueConstants::INTER_IN_GAME_POSITION);
    RunUntil([&] { return AdOverlay::IsCardShown() || *outcome != "none"; }, 1);
    if (AdOverlay::IsCardShown()) AdOverlay::PressClose();
    RunUntil([&] { return *outcome != "none"; }, 1);
    return *outcome;
  }

  void WatchRewarded() {
    BaseAds* max = controller->adsNetworksList.front();
    ASSERT_TRUE(RunUntil([&] { return max->IsRewardedVideoAvailable(); }));
    auto closed = std::make_shared<bool>(false);
    controller->ShowRewardedVideo([closed](bool) { *closed = true; }, 1, "StartGame");
    ASSERT_TRUE(AdOverlay::IsCardShown());
    AdOverlay::PressClose();
    ASSERT_TRUE(RunUntil([&] { return *closed; }));
  }
};

TEST_F(InterstitialGateTest, NoInterstitialInTheFirstMinuteAfterTheFirstLaunch) {
  SDKLogsPrefs::SetFirstOpenTime(clock.Now());
  Advance(30);
  Console::Capture capture;
  EXPECT_EQ(Request(), "failed");
  EXPECT_TRUE(capture.Contains("OnInterstitialFail AdsController Not met audience requirement 1"));
  EXPECT_EQ(prefs.GetInt(StringConstants::PREF_CAN_SHOW_INTER_FROM_FIST_OPEN, -1), 0);

  Advance(31);
  EXPECT_EQ(Request(), "closed");
  EXPECT_EQ(prefs.GetInt(StringConstants::PREF_CAN_SHOW_INTER_FROM_FIST_OPEN, -1), 1);
  // Once met, the rule stays met, whatever the first-open time says later.
  SDKLogsPrefs::SetFirstOpenTime(clock.Now());
  EXPECT_TRUE(controller->CanShowInterFromFirstOpen());
}

TEST_F(InterstitialGateTest, FirstOpenTimeInTheFutureCountsAsLongAgo) {
  SDKLogsPrefs::SetFirstOpenTime(clock.Now().AddHours(2));
  EXPECT_TRUE(controller->CanShowInterFromFirstOpen());
}

TEST_F(InterstitialGateTest, IntervalBetweenInterstitials) {
  ASSERT_EQ(Request(), "closed");
  Advance(10);
  EXPECT_EQ(Request(), "failed");
  Advance(16);  // 26 s after the close
  EXPECT_EQ(Request(), "closed");
}

TEST_F(InterstitialGateTest, DelayAfterARewardedVideoIsUsedUpByOneCheck) {
  WatchRewarded();
  Advance(15);
  EXPECT_FALSE(controller->CanShowInterstitial(1)) << "15 s after a rewarded video (20 s needed)";
  Advance(1);
  // Still within 20 s of the video, but the rule was used up: the last interstitial (none) decides.
  EXPECT_TRUE(controller->CanShowInterstitial(1));
}

TEST_F(InterstitialGateTest, ReturnFromPauseAllowsOneInterstitialWhenThePausePlacementExists) {
  struct Case {
    bool pausePlacement;
    bool expected;
  };
  for (Case c : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(c.pausePlacement ? "pause placement configured" : "no pause placement");
    if (!c.pausePlacement)
      AudienceAdsManager::Instance().defaultInterstitialPositons.erase(ValueConstants::INTER_PAUSE_GAME_POSITION);
    ASSERT_EQ(Request(), "closed");
    Advance(5);
    AppStateEventNotifier::Raise(AppState::Background);
    AppStateEventNotifier::Raise(AppState::Foreground);
    EXPECT_EQ(controller->CanShowInterstitial(1), c.expected);
    EXPECT_FALSE(controller->CanShowInterstitial(1)) << "once only; then the 25 s interval applies";
    Advance(30);
  }
}

TEST_F(InterstitialGateTest, StoredTimesInTheFutureAreResetAfterTheClockWentBack) {
  struct Case {
    const char* key;
    bool afterRewarded;
  };
  const Case cases[] = {{StringConstants::PREF_INTERSTITIAL_LAST_SHOWN, false},
                        {StringConstants::PREF_REWARDED_LAST_SHOWN, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    DateTime now = clock.Now();
    SDKPrefs::SetDateTime(c.key, now.AddHours(1));
    controller->lastAdsShowingWasRewarded = c.afterRewarded;
    EXPECT_TRUE(controller->CanShowInterstitial(1));
    EXPECT_EQ(SDKPrefs::GetDateTime(c.key, DateTime{}), now.AddDays(-1));
  }
}

TEST_F(InterstitialGateTest, OfflineRefusesWithTheAudienceMessage) {
  Reachability::SetForcedOffline(true);
  Console::Capture capture;
  EXPECT_EQ(Request(), "failed");
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Check internet connection!"));
  EXPECT_TRUE(capture.Contains("AdsController Not met audience requirement 1"));
}

}  // namespace
