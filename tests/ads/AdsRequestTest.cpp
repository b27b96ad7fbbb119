// Requests as the screens make them: one at a time (a request while one is in progress hears nothing),
// results handed back on the main thread 50 ms after the network reported them, rewards only for videos
// watched to the end, the offline failure, and the banner falling back to the second network.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "AdsTestWorld.h"

namespace {
using adstest::Adapter;

// Drives whole requests through a controller: ready the adverts, ask for one, close it or let it
// end, then run frames until the callback comes. The shared state is
// AdsController::State().isShowing, which is set from the request until its result is delivered,
// not just until the card closes. Most tests use ReadyUnique, which gives a list of one adapter so
// that no fallback can hide the outcome; the banner test builds two on purpose. Callbacks write to
// shared_ptr results, which stay valid however late they run.
class AdsRequestTest : public adstest::AdsWorld {
 protected:
  void ReadyUnique(const std::string& type, const std::string& source) {
    RemoteNetworks({source});
    BuildReady({{type, true}});
    BaseAds* a = controller->adsNetworksList.front();
    // Only this adapter needs the explicit loads; the other one loads both formats as soon as its
    // SDK is initialised.
    if (type == "GoogleAdsInstances") {
      a->LoadRewardedVideo();
      a->LoadInterstitial();
    }
    ASSERT_TRUE(RunUntil([&] { return a->IsRewardedVideoAvailable() && a->IsInterstitialAvailable(); }));
  }
};

TEST_F(AdsRequestTest, ARequestWhileOneIsInProgressGetsNoCallback) {
  ReadyUnique("MaxInstances", "maxapplovin");
  auto calls = std::make_shared<std::vector<std::string>>();
  controller->ShowRewardedVideo([calls] { calls->push_back("A failed"); },
                                [calls](bool) { calls->push_back("A closed"); }, 1, "StartGame");
  ASSERT_TRUE(AdOverlay::IsCardShown());
  controller->ShowInterstitial([calls] { calls->push_back("B failed"); }, [calls] { calls->push_back("B closed"); }, 1);
  // Uses the position "Start" instead of "StartGame", so the last check can tell whether a dropped
  // request overwrote the position of the one in progress.
  controller->ShowRewardedVideo([calls] { calls->push_back("C failed"); },
                                [calls](bool) { calls->push_back("C closed"); }, 1, "Start");
  AdOverlay::PressClose();
  // Between the network's report and the delivery the request is still in progress.
  controller->ShowInterstitial([calls] { calls->push_back("D"); }, 1);
  // Three seconds of frames, far more than the 50 ms delivery delay, so any callback from B, C or
  // D would have shown up in the list.
  Frames(180);
  EXPECT_EQ(*calls, std::vector<std::string>{"A closed"});
  EXPECT_FALSE(AdsController::State().isShowing);
  EXPECT_EQ(AdsController::getLogPositon(AdType::videorewarded), "StartGame") << "the dropped request left no trace";
}

TEST_F(AdsRequestTest, ResultsArriveOnTheMainThreadFiftyMillisecondsAfterTheNetwork) {
  ReadyUnique("MaxInstances", "maxapplovin");
  struct Delivery {
    bool done = false;
    double at = 0;
    std::thread::id thread;
  };
  auto d = std::make_shared<Delivery>();
  Engine* e = &engine;
  controller->ShowInterstitial(
      [d, e] {
        d->done = true;
        d->at = e->time().unscaledTime;
        d->thread = std::this_thread::get_id();
      },
      1);
  ASSERT_TRUE(AdOverlay::IsCardShown());
  Frames(3);
  double reportedAt = engine.time().unscaledTime;
  AdOverlay::PressClose();  // the network reports the close now
  // The card is closed, but the request counts as running until its result is delivered.
  EXPECT_TRUE(AdsController::State().isShowing);
  Frames(2);
  EXPECT_FALSE(d->done) << "33 ms after the report";
  ASSERT_TRUE(RunUntil([&] { return d->done; }, 0.2f));
  EXPECT_GE(d->at - reportedAt, 0.05 - 1e-6);
  // At 60 frames a second, 50 ms is exactly three frames, so rounding can push the delivery into
  // the next one. Two frames of slack put the limit at about 83 ms.
  EXPECT_LT(d->at - reportedAt, 0.05 + 2.0 / 60);
  // The test's own thread runs the engine's frames, so it is the main thread here.
  EXPECT_EQ(d->thread, std::this_thread::get_id());
  EXPECT_FALSE(AdsController::State().isShowing);
}

TEST_F(AdsRequestTest, RewardOnlyForAVideoWatchedToTheEnd) {
  struct Case {
    const char* type;
    const char* source;
    AdNetworkSlot slot;
    RewardBehaviour behaviour;
    bool expected;
  };
  const Case cases[] = {
      {"MaxInstances", "maxapplovin", AdNetworkSlot::Second, RewardBehaviour::WatchToEnd, true},
      {"MaxInstances", "maxapplovin", AdNetworkSlot::Second, RewardBehaviour::CloseEarly, false},
      {"GoogleAdsInstances", "googleadsmanager", AdNetworkSlot::First, RewardBehaviour::WatchToEnd, true},
      {"GoogleAdsInstances", "googleadsmanager", AdNetworkSlot::First, RewardBehaviour::CloseEarly, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + (c.expected ? " watched" : " closed early"));
    // Relaunch creates new networks with default behaviour, so both settings are made again for
    // every case. With auto close the video ends without PressClose.
    Network(c.slot).SetAutoClose(true);
    Network(c.slot).SetRewardBehaviour(c.behaviour);
    ReadyUnique(c.type, c.source);
    // Drops the events sent during loading, leaving those of the show itself.
    analytics->events.clear();
    auto result = std::make_shared<std::vector<bool>>();
    controller->ShowRewardedVideo([result](bool got) { result->push_back(got); }, 1, "StartGame");
    ASSERT_TRUE(RunUntil([&] { return !result->empty(); }));
    // Comparing the whole list also checks that the close action has run once, not just that its
    // value is right.
    EXPECT_EQ(*result, std::vector<bool>{c.expected});
    if (c.slot == AdNetworkSlot::Second) {
      auto types = analytics->AdRequestTypes();
      EXPECT_NE(std::find(types.begin(), types.end(), "videorewarded_canreachreward"), types.end())
          << "sent whether or not the reward was earned";
    }
    Relaunch();
  }
}

TEST_F(AdsRequestTest, OfflineRewardedRequestFailsAtOnceButIsReported) {
  ReadyUnique("MaxInstances", "maxapplovin");
  // Goes offline only after a video is loaded, so the failure comes from the connection check and
  // not from a lack of adverts.
  Reachability::SetForcedOffline(true);
  analytics->events.clear();
  Console::Capture capture;
  auto failed = std::make_shared<int>(0);
  controller->ShowRewardedVideo([failed] { ++*failed; }, [](bool) {}, 1, "StartGame");
  EXPECT_FALSE(AdOverlay::IsCardShown());
  ASSERT_TRUE(RunUntil([&] { return *failed == 1; }, 0.5f));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Check internet connection!"));
  EXPECT_TRUE(capture.Contains("OnRewardedAdsFail AdsController_Check internet connection!"));
  // The exact list matters: the request is recorded, and no further advert event follows it.
  EXPECT_EQ(analytics->AdRequestTypes(), std::vector<std::string>{"videorewarded_request"});
}

TEST_F(AdsRequestTest, ShowFailureOfTheNetworkReachesTheFailureAction) {
  ReadyUnique("MaxInstances", "maxapplovin");
  // The advert is already loaded, so availability passes and the failure arises in the network's
  // show step.
  Second().SetShowFailRate(AdFormat::Interstitial, 1);
  auto outcome = std::make_shared<std::string>();
  controller->ShowInterstitial([outcome] { *outcome = "failed"; }, [outcome] { *outcome = "closed"; }, 1);
  ASSERT_TRUE(RunUntil([&] { return !outcome->empty(); }));
  EXPECT_EQ(*outcome, "failed");
  EXPECT_FALSE(AdsController::State().isShowing);
}

TEST_F(AdsRequestTest, FailedBannerFallsBackToTheSecondNetworkOnce) {
  struct Case {
    const char* name;
    float fallbackFill;
  };
  for (Case c : {Case{"the fallback fills", 1}, Case{"neither fills", 0}}) {
    SCOPED_TRACE(c.name);
    RemoteNetworks({"maxapplovin", "googleadsmanager"});
    Build({{"MaxInstances", true}, {"GoogleAdsInstances"}});
    // This and the fill rates must be set before InitAllAdsNetwork, because the banner is
    // requested as part of start-up.
    controller->ShowBannerAfterInit = true;
    Second().SetFillRate(AdFormat::Banner, 0);  // the main (second-network) adapter's banner never fills
    First().SetFillRate(AdFormat::Banner, c.fallbackFill);
    controller->InitAllAdsNetwork();
    ASSERT_TRUE(RunUntil([&] { return controller->IsInitialized(); }));
    // Three seconds leave room for the main banner to fail, for the fallback to answer, and for a
    // retry after 2 s, which would raise the load counts below to 2.
    Frames(180);
    BaseAds* max = controller->adsNetworksList[0];
    BaseAds* google = controller->adsNetworksList[1];
    EXPECT_FALSE(max->isBannerLoaded);
    EXPECT_EQ(google->isBannerLoaded, c.fallbackFill > 0);
    EXPECT_EQ(AdOverlay::IsBannerShown(), c.fallbackFill > 0);
    // Set in both cases: it records that the fallback was asked, not that it filled.
    EXPECT_TRUE(controller->recallBanner);
    // Neither banner of a shared list is retried, and the fallback is asked once.
    EXPECT_EQ(Second().LoadRequests(AdFormat::Banner), 1);
    EXPECT_EQ(First().LoadRequests(AdFormat::Banner), 1);
    if (c.fallbackFill > 0) {
      controller->TurnOffBanner();
      EXPECT_FALSE(AdOverlay::IsBannerShown());
    }
    Relaunch();
  }
}

}  // namespace
