// Failed loads are retried after 2, 4, 8, 16, 32 and 64 s and then every 64 s, counted in game time; a
// successful load starts the sequence again. Both network adapters, interstitial and rewarded.
#include <gtest/gtest.h>

#include <functional>

#include "AdsTestWorld.h"

namespace {

constexpr float kStep = 0.05f;

class AdapterRetryTest : public adstest::AdsWorld {
 protected:
  // Game times of each new load request of `format` on `net`, until `count` were seen. `each` runs after
  // every step, before the count is looked at.
  std::vector<double> LoadTimes(SimulatedAdNetwork& net, AdFormat format, size_t count, double limitSeconds,
                                const std::function<void()>& each = {}) {
    std::vector<double> times;
    int seen = net.LoadRequests(format);
    for (double t = 0; t < limitSeconds && times.size() < count; t += kStep) {
      engine.Tick(kStep);
      if (each) each();
      if (net.LoadRequests(format) != seen) {
        seen = net.LoadRequests(format);
        times.push_back(engine.time().time);
      }
    }
    return times;
  }
};

TEST_F(AdapterRetryTest, RetryDelaysGrowToSixtyFourSecondsAndResetOnSuccess) {
  struct Case {
    const char* type;
    const char* source;
    AdNetworkSlot slot;
    AdFormat format;
  };
  const Case cases[] = {{"MaxInstances", "maxapplovin", AdNetworkSlot::Second, AdFormat::Interstitial},
                        {"GoogleAdsInstances", "googleadsmanager", AdNetworkSlot::First, AdFormat::Interstitial},
                        {"MaxInstances", "maxapplovin", AdNetworkSlot::Second, AdFormat::Rewarded},
                        {"GoogleAdsInstances", "googleadsmanager", AdNetworkSlot::First, AdFormat::Rewarded}};
  const double expected[] = {2, 4, 8, 16, 32, 64, 64};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + AdFormatName(c.format));
    Advance(100);  // the previous case's interstitial is long past
    SimulatedAdNetwork& net = Network(c.slot);
    net.SetFillRate(c.format, 0);
    net.SetLoadLatency(c.format, 0);
    RemoteNetworks({c.source});
    Build({{c.type, true}});
    controller->InitAllAdsNetwork();
    BaseAds* adapter = controller->adsNetworksList.front();
    // The second network's adapter loads both kinds once its SDK is up; the first's loads on first use.
    bool kicked = std::string(c.type) == "MaxInstances";
    std::vector<double> times = LoadTimes(net, c.format, 8, 400, [&] {
      if (kicked || !adapter->sdkInitialized) return;
      kicked = true;
      if (c.format == AdFormat::Interstitial)
        adapter->LoadInterstitial();
      else
        adapter->LoadRewardedVideo();
    });
    ASSERT_EQ(times.size(), 8u);
    for (size_t i = 1; i < times.size(); ++i) {
      double gap = times[i] - times[i - 1];
      EXPECT_GE(gap, expected[i - 1] - 1e-6) << "retry " << i;
      // The failure is reported one step after the request; the retry waits from there.
      EXPECT_LE(gap, expected[i - 1] + 3 * kStep) << "retry " << i;
    }

    // The next retry fills; after showing it, the reload fails and the wait starts again from 2 s.
    net.SetFillRate(c.format, 1);
    auto available = [&] {
      return c.format == AdFormat::Interstitial ? adapter->IsInterstitialAvailable()
                                                : adapter->IsRewardedVideoAvailable();
    };
    for (double t = 0; t < 70 && !available(); t += kStep) engine.Tick(kStep);
    ASSERT_TRUE(available());
    net.SetFillRate(c.format, 0);
    auto done = std::make_shared<bool>(false);
    if (c.format == AdFormat::Interstitial)
      controller->ShowInterstitial([done] { *done = true; }, 1);
    else
      controller->ShowRewardedVideo([done](bool) { *done = true; }, 1, "StartGame");
    ASSERT_TRUE(AdOverlay::IsCardShown());
    AdOverlay::PressClose();
    std::vector<double> after = LoadTimes(net, c.format, 2, 10);
    ASSERT_EQ(after.size(), 2u) << "the reload 0.2 s after the close, then its first retry";
    EXPECT_GE(after[1] - after[0], 2 - 1e-6);
    EXPECT_LE(after[1] - after[0], 2 + 3 * kStep);
    EXPECT_TRUE(*done);

    Relaunch();
  }
}

TEST_F(AdapterRetryTest, ReloadComesAFifthOfASecondAfterAClose) {
  RemoteNetworks({"maxapplovin"});
  BuildReady({{"MaxInstances", true}});
  BaseAds* max = controller->adsNetworksList.front();
  ASSERT_TRUE(RunUntil([&] { return max->IsInterstitialAvailable(); }));
  int loads = Second().LoadRequests(AdFormat::Interstitial);
  controller->ShowInterstitial([] {}, 1);
  ASSERT_TRUE(AdOverlay::IsCardShown());
  engine.Tick(kStep);
  double closedAt = engine.time().time;
  AdOverlay::PressClose();
  std::vector<double> times = LoadTimes(Second(), AdFormat::Interstitial, 1, 2);
  ASSERT_EQ(times.size(), 1u);
  EXPECT_EQ(Second().LoadRequests(AdFormat::Interstitial), loads + 1);
  EXPECT_GE(times[0] - closedAt, 0.2 - 1e-6);
  EXPECT_LE(times[0] - closedAt, 0.2 + 2 * kStep);
}

}  // namespace
