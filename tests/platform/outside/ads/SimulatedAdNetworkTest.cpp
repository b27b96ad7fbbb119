// The simulated advert network as the adapters see it: initialisation, loads that fill or fail after the set
// latency, shows that reach the screen or fail, rewards only for adverts watched to the end, paid revenue,
// and advert objects that may be dropped at any moment.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/base/Console.h"
#include "platform/base/GameContext.h"
#include "platform/outside/OutsideServices.h"
#include "platform/outside/ads/AdNetworks.h"
#include "platform/outside/ads/AdOverlay.h"
#include "platform/outside/ads/SimulatedAdNetwork.h"
#include "platform/scene/Engine.h"

namespace {

// Steps an Engine frame by frame so that the simulated network's latencies pass in engine time.
// The fixture attaches the networks to the engine, takes the First slot's network and gives it
// short fixed latencies. Tests that need loads to fill call InitializeNetwork before Load, then
// create an advert, let a Recorder watch it, load it and show it. AdOverlay is the shared view of
// what covers the screen, and PressClose on it stands for the player closing the card. The tests
// after the fixture's own check how settings are built from JSON, the settings asset and an
// override file.
constexpr float kFrame = 1.0f / 60.0f;

// What one advert object reported, in order.
struct Recorder {
  std::vector<std::string> events;
  // Gains one entry for each loadFailed or displayFailed, so errors.back() belongs to the latest
  // failure in events.
  std::vector<AdError> errors;
  // Sum of all paid values. A payment adds nothing to events, so exact comparisons of the event
  // list do not depend on when revenue arrives.
  double revenue = 0;

  // The handlers capture this Recorder by address, so it must not move or be destroyed while the
  // advert can still raise events. Call it before Load, or the first events are missed.
  void Watch(FullScreenAd& ad) {
    ad.loaded.Add([this](const AdInfo&) { events.push_back("loaded"); });
    ad.loadFailed.Add([this](const AdError& e) {
      events.push_back("loadFailed");
      errors.push_back(e);
    });
    ad.displayed.Add([this](const AdInfo&) { events.push_back("displayed"); });
    ad.displayFailed.Add([this](const AdInfo&, const AdError& e) {
      events.push_back("displayFailed");
      errors.push_back(e);
    });
    ad.clicked.Add([this](const AdInfo&) { events.push_back("clicked"); });
    ad.rewardReceived.Add([this](const AdInfo&) { events.push_back("reward"); });
    ad.hidden.Add([this](const AdInfo&) { events.push_back("hidden"); });
    ad.revenuePaid.Add([this](const AdInfo&, const AdValue& v) { revenue += v.value; });
  }
  bool Has(const std::string& e) const {
    for (auto& x : events)
      if (x == e) return true;
    return false;
  }
};

class SimulatedAdNetworkTest : public ::testing::Test {
 protected:
  SimulatedAdNetworkTest() {
    attachment = std::make_unique<AdNetworksAttachment>(engine);
    net = AdNetworks::Simulated(AdNetworkSlot::First);
    AdNetworkSimSettings s;
    s.name = "Test Network";
    s.initLatencySeconds = 0.1f;
    // At 60 frames a second a load takes about 30 frames. The reward cases below count on the
    // duration of 2 s.
    for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen, AdFormat::Banner}) {
      s.For(f).loadLatencySeconds = 0.5f;
      s.For(f).durationSeconds = 2;
    }
    // Members not set above keep the defaults of AdNetworkSimSettings, including the fill rates
    // that Loaded relies on.
    net->SetSettings(s);
  }
  ~SimulatedAdNetworkTest() override { attachment.reset(); }

  // A fatal assertion leaves only this helper, so after a failed initialisation the calling test
  // still runs on.
  void InitializeNetwork() {
    bool done = false;
    net->Initialize("key", [&](const AdNetworkInitStatus&) { done = true; });
    ASSERT_TRUE(engine.RunUntil([&] { return done; }, 60));
  }
  // A loaded advert of the format, watched by `rec`.
  std::shared_ptr<FullScreenAd> Loaded(AdFormat format, Recorder& rec) {
    // Every format other than Rewarded gives an interstitial here, so a test that needs an
    // app-open advert or a banner has to create it itself.
    auto ad = format == AdFormat::Rewarded ? net->CreateRewarded("unit") : net->CreateInterstitial("unit");
    rec.Watch(*ad);
    ad->Load();
    // The result of the wait is not checked: the network must be initialised and must fill this
    // format, otherwise the advert comes back not ready.
    engine.RunUntil([&] { return ad->IsReady(); }, 120);
    return ad;
  }

  // The member order matters: attachment is built on engine, and members are destroyed in reverse,
  // so whatever depends on another member has to stand below it.
  GameContext context;
  Engine engine;
  std::unique_ptr<AdNetworksAttachment> attachment;
  // Not owned. It points at the object in the First slot and must be fetched again whenever
  // Install puts another one there.
  SimulatedAdNetwork* net = nullptr;
};

TEST_F(SimulatedAdNetworkTest, InitialisationAnswersLaterAndCanFail) {
  struct Case {
    bool fails;
  };
  for (Case c : {Case{false}, Case{true}}) {
    SCOPED_TRACE(c.fails ? "failing" : "succeeding");
    // A network not yet initialised, bound to the engine as the slot's.
    AdNetworks::Install(AdNetworkSlot::First, std::make_shared<SimulatedAdNetwork>(net->Settings()));
    net = AdNetworks::Simulated(AdNetworkSlot::First);
    // 0.25 s is 15 frames. The first batch of 10 ends at about 0.17 s, before the answer, and the
    // second at about 0.33 s, after it.
    net->SetInitLatency(0.25f);
    net->SetInitFails(c.fails);
    int calls = 0;
    AdNetworkInitStatus status;
    net->Initialize("sdk-key", [&](const AdNetworkInitStatus& s) {
      ++calls;
      status = s;
    });
    EXPECT_EQ(calls, 0) << "never answered inside the call";
    engine.RunFrames(10);  // 0.17 s
    EXPECT_EQ(calls, 0);
    engine.RunFrames(10);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(status.succeeded, !c.fails);
    EXPECT_EQ(net->IsInitialized(), !c.fails);
    // The key is kept even when initialisation fails.
    EXPECT_EQ(net->SdkKey(), "sdk-key");
  }
}

TEST_F(SimulatedAdNetworkTest, LoadsFillOrFailAfterTheSetLatency) {
  InitializeNetwork();
  struct Case {
    AdFormat format;
    float fillRate;
    float latency;
    const char* expected;
  };
  // Fill rates of 1 and 0 make the outcome certain. The failing cases have latencies too, because
  // a refusal must take as long to arrive as a fill.
  const Case cases[] = {{AdFormat::Interstitial, 1, 0.5f, "loaded"},
                        {AdFormat::Rewarded, 1, 1.0f, "loaded"},
                        {AdFormat::Interstitial, 0, 0.5f, "loadFailed"},
                        {AdFormat::AppOpen, 0, 0.25f, "loadFailed"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(AdFormatName(c.format)) + " fill " + std::to_string(c.fillRate));
    net->SetFillRate(c.format, c.fillRate);
    net->SetLoadLatency(c.format, c.latency);
    auto ad = c.format == AdFormat::Rewarded  ? net->CreateRewarded("u")
              : c.format == AdFormat::AppOpen ? net->CreateAppOpen("u", ScreenOrientation::Portrait)
                                              : net->CreateInterstitial("u");
    Recorder rec;
    rec.Watch(*ad);
    double start = engine.time().unscaledTime;
    ad->Load();
    ad->Load();  // a second request while one is outstanding is ignored
    engine.RunUntil([&] { return !rec.events.empty(); }, 600);
    ASSERT_EQ(rec.events, std::vector<std::string>{c.expected});
    double took = engine.time().unscaledTime - start;
    // Time moves in whole frames, so an answer may come a little late but never early. For a
    // latency of 0.5 s the accepted span runs from 0.5 s, less a rounding margin, to just under
    // 0.533 s.
    EXPECT_GE(took, c.latency - 1e-6);
    EXPECT_LT(took, c.latency + 2 * kFrame);
    EXPECT_EQ(ad->IsReady(), std::string(c.expected) == "loaded");
    if (!rec.errors.empty()) {
      EXPECT_EQ(rec.errors[0].code, AdErrorCode::NoFill);
    }
  }
}

TEST_F(SimulatedAdNetworkTest, LoadBeforeInitialisationFails) {
  auto ad = net->CreateInterstitial("u");
  Recorder rec;
  rec.Watch(*ad);
  ad->Load();
  // Two frames are about 0.03 s, far less than the 0.5 s load latency, so this failure must not
  // wait for the latency to pass.
  engine.RunFrames(2);
  ASSERT_EQ(rec.events, std::vector<std::string>{"loadFailed"});
  EXPECT_EQ(rec.errors[0].code, AdErrorCode::NotInitialized);
}

TEST_F(SimulatedAdNetworkTest, FillRateIsAChancePerLoad) {
  InitializeNetwork();
  net->SetFillRate(AdFormat::Interstitial, 0.5f);
  // Without latency a single frame is enough for each load to be answered, which the loop below
  // depends on.
  net->SetLoadLatency(AdFormat::Interstitial, 0);
  int filled = 0;
  // With 200 loads the two bounds below accept from 51 to 149 fills, wide enough for chance yet
  // far from none or all.
  const int loads = 200;
  for (int i = 0; i < loads; ++i) {
    auto ad = net->CreateInterstitial("u");
    ad->Load();
    engine.RunFrames(1);
    filled += ad->IsReady();
  }
  // A seeded generator: the share is near one half, never all or nothing.
  EXPECT_GT(filled, loads / 4);
  EXPECT_LT(filled, loads * 3 / 4);
}

TEST_F(SimulatedAdNetworkTest, ShownAdvertReportsDisplayRevenueAndHideInOrder) {
  InitializeNetwork();
  net->SetRevenue(AdFormat::Interstitial, 0.0042);
  Recorder rec;
  auto ad = Loaded(AdFormat::Interstitial, rec);
  ad->Show("Home");
  // The card is up as soon as Show returns, with no frame in between.
  EXPECT_TRUE(AdOverlay::IsCardShown());
  EXPECT_EQ(AdOverlay::CurrentCard()->networkName, "Test Network");
  EXPECT_FALSE(ad->IsReady()) << "an advert is shown once";
  // Gives the display a frame of its own before the close. Closing without this frame is tested
  // separately below.
  engine.RunFrames(1);
  AdOverlay::PressClose();
  // No frame runs after PressClose, so hidden has to be raised inside that call.
  EXPECT_EQ(rec.events, (std::vector<std::string>{"loaded", "displayed", "hidden"}));
  EXPECT_DOUBLE_EQ(rec.revenue, 0.0042);
  EXPECT_EQ(net->Impressions(AdFormat::Interstitial), 1);
  EXPECT_FALSE(AdOverlay::IsCardShown());
}

TEST_F(SimulatedAdNetworkTest, ShowFailures) {
  InitializeNetwork();
  // Not loaded.
  {
    Recorder rec;
    auto ad = net->CreateInterstitial("u");
    rec.Watch(*ad);
    ad->Show();
    EXPECT_TRUE(rec.events.empty()) << "failures come later, not inside Show";
    engine.RunFrames(1);
    ASSERT_EQ(rec.events, std::vector<std::string>{"displayFailed"});
    EXPECT_EQ(rec.errors[0].code, AdErrorCode::NotReady);
  }
  // The network fails to present a loaded advert, which is then used up.
  {
    Recorder rec;
    auto ad = Loaded(AdFormat::Interstitial, rec);
    // Set only after the advert has loaded, so that the failure comes from showing it and not from
    // loading it.
    net->SetShowFailRate(AdFormat::Interstitial, 1);
    ad->Show();
    engine.RunFrames(1);
    EXPECT_EQ(rec.events.back(), "displayFailed");
    EXPECT_EQ(rec.errors.back().code, AdErrorCode::DisplayFailed);
    EXPECT_FALSE(AdOverlay::IsCardShown());
    EXPECT_FALSE(ad->IsReady());
    // The next part shows an interstitial on the same network, and it would fail too if the rate
    // stayed at 1.
    net->SetShowFailRate(AdFormat::Interstitial, 0);
  }
  // Another advert already covers the screen.
  {
    Recorder first, second;
    auto a = Loaded(AdFormat::Interstitial, first);
    // Both adverts are loaded before either is shown, so b can be refused only because of a's card
    // and not with NotReady.
    auto b = Loaded(AdFormat::Rewarded, second);
    a->Show();
    b->Show();
    engine.RunFrames(1);
    EXPECT_EQ(second.events.back(), "displayFailed");
    EXPECT_EQ(second.errors.back().code, AdErrorCode::AlreadyShowing);
    EXPECT_TRUE(b->IsReady()) << "the refused advert stays usable";
    EXPECT_TRUE(first.Has("displayed"));
    AdOverlay::PressClose();
  }
}

TEST_F(SimulatedAdNetworkTest, RewardOnlyWhenWatchedToTheEnd) {
  InitializeNetwork();
  struct Case {
    const char* name;
    bool autoClose;
    RewardBehaviour behaviour;
    float closeAfterSeconds;  // manual close (when not auto)
    bool rewarded;
  };
  // The adverts last 2 s, as the fixture set. A card that closes itself is rewarded or not by the
  // behaviour alone, while a manual close is judged by the time watched: 1 s of 2 earns nothing,
  // and just over 2 s earns the reward.
  const Case cases[] = {{"watched to the end by itself", true, RewardBehaviour::WatchToEnd, 0, true},
                        {"closed early by itself", true, RewardBehaviour::CloseEarly, 0, false},
                        {"player closes at 1 s of 2", false, RewardBehaviour::WatchToEnd, 1.0f, false},
                        {"player closes after the countdown", false, RewardBehaviour::WatchToEnd, 2.1f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The network is shared by all the cases, so both settings are written each time and nothing
    // carries over from the case before.
    net->SetAutoClose(c.autoClose);
    net->SetRewardBehaviour(c.behaviour);
    Recorder rec;
    auto ad = Loaded(AdFormat::Rewarded, rec);
    ad->Show();
    if (c.autoClose) {
      EXPECT_TRUE(engine.RunUntil([&] { return rec.Has("hidden"); }, 600));
    } else {
      // The cast cuts off the fraction: 1.0 gives 60 frames, while 2.1f times 60 falls just short
      // of 126 and gives 125. That is about 2.08 s, still past the end of the 2 s advert.
      engine.RunFrames(static_cast<int>(c.closeAfterSeconds * 60));
      // With auto close off the card has to stay up even after its countdown has ended, until the
      // player closes it.
      ASSERT_TRUE(AdOverlay::IsCardShown());
      AdOverlay::PressClose();
    }
    EXPECT_EQ(rec.Has("reward"), c.rewarded);
    ASSERT_FALSE(rec.events.empty());
    EXPECT_EQ(rec.events.back(), "hidden") << "the reward, when granted, comes before the close";
  }
}

TEST_F(SimulatedAdNetworkTest, ClosedInTheFrameItAppearedStillReportsItsDisplayFirst) {
  InitializeNetwork();
  Recorder rec;
  auto ad = Loaded(AdFormat::Interstitial, rec);
  ad->Show();
  AdOverlay::PressClose();
  EXPECT_EQ(rec.events, (std::vector<std::string>{"loaded", "displayed", "hidden"}));
  // Leaves time for a display report that was still waiting for the next frame, which would show
  // up as a fourth event.
  engine.RunFrames(2);
  EXPECT_EQ(rec.events.size(), 3u) << "the display is not reported twice";
}

TEST_F(SimulatedAdNetworkTest, DroppedAdvertsRaiseNothingMore) {
  InitializeNetwork();
  int events = 0;
  {
    auto ad = net->CreateInterstitial("u");
    ad->loaded.Add([&](const AdInfo&) { ++events; });
    ad->loadFailed.Add([&](const AdError&) { ++events; });
    ad->Load();
  }
  // 60 frames are 1 s, twice the load latency, so the answer to the dropped advert's load would
  // have arrived by now. Both outcomes are counted, so the result does not depend on the fill.
  engine.RunFrames(60);
  EXPECT_EQ(events, 0);

  Recorder rec;
  auto shown = Loaded(AdFormat::Rewarded, rec);
  shown->Show();
  ASSERT_TRUE(AdOverlay::IsCardShown());
  // Releases the test's only reference while the card is up. The check that follows runs no frame,
  // so the card must go down during the release itself.
  shown.reset();
  EXPECT_FALSE(AdOverlay::IsCardShown()) << "a dropped advert takes its card down";
}

TEST_F(SimulatedAdNetworkTest, AnAdvertMayBeDroppedFromItsOwnHandler) {
  InitializeNetwork();
  std::shared_ptr<FullScreenAd> ad = net->CreateInterstitial("u");
  bool after = false;
  // Drops the test's reference while the event is still being raised, so the event must outlast
  // the advert's owner until its remaining handlers have run.
  ad->loaded.Add([&](const AdInfo&) { ad.reset(); });
  ad->loaded.Add([&](const AdInfo&) { after = true; });
  ad->Load();
  engine.RunFrames(60);
  EXPECT_EQ(ad, nullptr);
  EXPECT_TRUE(after) << "the other handlers of the event still run";
}

TEST_F(SimulatedAdNetworkTest, BannerPaysOnceWhenFirstSeenAndFailedRefreshEmptiesTheStrip) {
  InitializeNetwork();
  net->SetRevenue(AdFormat::Banner, 0.0005);
  auto banner = net->CreateBanner("b", BannerPosition::Bottom);
  int loaded = 0, failed = 0;
  double paid = 0;
  banner->loaded.Add([&](const AdInfo&) { ++loaded; });
  banner->loadFailed.Add([&](const AdError&) { ++failed; });
  banner->revenuePaid.Add([&](const AdInfo&, const AdValue& v) { paid += v.value; });
  banner->Load();
  engine.RunUntil([&] { return loaded == 1; }, 120);
  EXPECT_FALSE(AdOverlay::IsBannerShown()) << "loaded but not asked to show";
  EXPECT_DOUBLE_EQ(paid, 0);
  banner->Show();
  EXPECT_TRUE(AdOverlay::IsBannerShown());
  // Hiding and showing again keeps the same loaded advert, so it must not pay a second time.
  banner->Hide();
  banner->Show();
  EXPECT_DOUBLE_EQ(paid, 0.0005) << "one impression per loaded advert";

  net->SetFillRate(AdFormat::Banner, 0);
  // The strip is on screen with its first advert at this point. The failed load must clear that
  // advert rather than leave it standing.
  banner->Load();
  engine.RunUntil([&] { return failed == 1; }, 120);
  EXPECT_FALSE(banner->IsLoaded());
  EXPECT_FALSE(AdOverlay::IsBannerShown());
}

TEST(AdNetworkSimSettingsTest, ReadsNetworkWideValuesThenPerFormatOverrides) {
  nlohmann::json j = {{"name", "Lumen"},
                      {"fillRate", 0.25},
                      {"loadLatencySeconds", 3},
                      {"rewarded", {{"fillRate", 0.75}, {"durationSeconds", 12}}},
                      {"autoClose", true},
                      {"rewardBehaviour", "closeEarly"},
                      {"adapters", {{"A", true}, {"B", false}}}};
  // The network-wide values reach every format first, and a format's own block then replaces only
  // the members it names. Rewarded therefore goes from a fill rate of 0.25 to 0.75 but keeps the
  // network-wide latency of 3 s.
  AdNetworkSimSettings s = AdNetworkSimSettings::FromJson(j, {});
  EXPECT_EQ(s.name, "Lumen");
  EXPECT_FLOAT_EQ(s.interstitial.fillRate, 0.25f);
  EXPECT_FLOAT_EQ(s.banner.loadLatencySeconds, 3);
  EXPECT_FLOAT_EQ(s.rewarded.fillRate, 0.75f);
  EXPECT_FLOAT_EQ(s.rewarded.loadLatencySeconds, 3);
  EXPECT_FLOAT_EQ(s.rewarded.durationSeconds, 12);
  EXPECT_TRUE(s.autoClose);
  EXPECT_EQ(s.rewardBehaviour, RewardBehaviour::CloseEarly);
  // An adapter set to false is still listed.
  ASSERT_EQ(s.adapters.size(), 2u);
}

TEST(AdNetworkSimSettingsTest, BadValuesAreLoggedAndKeepTheBase) {
  AdNetworkSimSettings base;
  base.interstitial.fillRate = 0.5f;
  base.rewardBehaviour = RewardBehaviour::WatchToEnd;
  struct Case {
    nlohmann::json j;
    const char* logged;
  };
  const Case cases[] = {{{{"fillRate", 1.5}}, "fillRate"},
                        {{{"fillRate", "high"}}, "fillRate"},
                        {{{"interstitial", {{"fillRate", -1}}}}, "fillRate"},
                        {{{"rewardBehaviour", "skip"}}, "rewardBehaviour"},
                        {{{"interstitial", 3}}, "interstitial"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.j.dump());
    // A new capture for each case, so that a message logged for an earlier case cannot satisfy
    // this one.
    Console::Capture capture;
    AdNetworkSimSettings s = AdNetworkSimSettings::FromJson(c.j, base);
    // A bad value is dropped, not clamped: clamping 1.5 would give 1 and clamping -1 would give 0,
    // but the base's 0.5 has to remain.
    EXPECT_FLOAT_EQ(s.interstitial.fillRate, 0.5f);
    EXPECT_EQ(s.rewardBehaviour, RewardBehaviour::WatchToEnd);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, c.logged));
  }
}

TEST(AdNetworksTest, SettingsAssetNamesBothNetworks) {
  GameContext context;
  Engine engine;
  ASSERT_TRUE(AdNetworks::LoadSettingsAsset(engine.assets()));
  std::string first = AdNetworks::First().Name();
  std::string second = AdNetworks::Second().Name();
  EXPECT_FALSE(first.empty());
  EXPECT_NE(first, second);
  // One call reaches the networks in both slots.
  AdNetworks::SetAutoClose(true);
  EXPECT_TRUE(AdNetworks::Simulated(AdNetworkSlot::First)->Settings().autoClose);
  EXPECT_TRUE(AdNetworks::Simulated(AdNetworkSlot::Second)->Settings().autoClose);
}

TEST(AdNetworksTest, DataFolderFileOverridesTheSettingsAssetMemberByMember) {
  GameContext context;
  Engine engine;
  ASSERT_TRUE(AdNetworks::LoadSettingsAsset(engine.assets()));
  // Copied before Start, which rebuilds the settings these values are compared with.
  const std::string assetSecondName = AdNetworks::Second().Name();
  const float assetFirstLatency =
      AdNetworks::Simulated(AdNetworkSlot::First)->Settings().interstitial.loadLatencySeconds;

  std::filesystem::path dir = std::filesystem::temp_directory_path() / "spirebound-ad-networks-test";
  std::filesystem::create_directories(dir);
  {
    // The inner block closes the stream, so the whole text is in the file before Start reads it.
    std::ofstream out(dir / AdNetworks::OverrideFileName);
    out << R"({"first": {"name": "Override Ads", "fillRate": 0}})";
  }
  // Must come before Start, which looks for the override file in this folder.
  OutsideServices::SetDataFolder(dir.string());
  AdNetworks::Start(engine.assets());
  const auto& first = AdNetworks::Simulated(AdNetworkSlot::First)->Settings();
  EXPECT_EQ(first.name, "Override Ads");
  EXPECT_FLOAT_EQ(first.interstitial.fillRate, 0);
  EXPECT_FLOAT_EQ(first.interstitial.loadLatencySeconds, assetFirstLatency) << "members not overridden stay";
  EXPECT_EQ(AdNetworks::Second().Name(), assetSecondName);

  // An override nested past any real document is refused whole, before the merge could recurse into it.
  {
    std::ofstream out(dir / AdNetworks::OverrideFileName, std::ios::trunc);
    // The brackets balance, so the text is well-formed JSON and only its depth of 65000 can be the
    // reason for refusing it.
    out << "{\"first\": " << std::string(65000, '[') << std::string(65000, ']') << "}";
  }
  Console::Capture log;
  AdNetworks::Start(engine.assets());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "is nested deeper than 64 levels"));
  // The first Start had set this name, so its absence shows that each Start begins again from the
  // asset and not from the settings in force.
  EXPECT_NE(AdNetworks::Simulated(AdNetworkSlot::First)->Settings().name, "Override Ads")
      << "the asset's settings stand";

  OutsideServices::SetDataFolder("");
  std::filesystem::remove_all(dir);
}

}  // namespace
