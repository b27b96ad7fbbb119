// The server-mode interstitial rules on a settable clock: the gate's placements, intervals, first delay
// and rewarded delay; applying server data; the weighted network choice.
#include "ads/AudienceAdsManager.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/base/Console.h"
#include "platform/base/GameContext.h"
#include "platform/base/Random.h"
#include "platform/clock/CheatClock.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/PrefStore.h"

namespace {
using nlohmann::json;

class AudienceAdsManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::SetStore(&store);
    CheatClock::SetGlobal(&clock);
    rules.defaultInterstitialPositons = {{1, "InGame"}, {2, "PauseGame"}};
  }
  void Advance(double seconds) {
    wall = wall.AddSeconds(seconds);
    mono += seconds;
  }
  // One placement of the server's audience data.
  static json Placement(int id, const char* name, int interval, int firstDelay, int reward) {
    return json{{"positionId", id},
                {"name", name},
                {"interval", interval},
                {"firstDelay", firstDelay},
                {"rewardVideoInterval", reward}};
  }

  DateTime wall = DateTime::FromParts(2026, 3, 2, 9, 0, 0, DateTimeKind::Utc);
  double mono = 1000;
  GameContext context;
  MemoryPrefStore store;
  CheatClock clock{nullptr, [this] { return wall; }, [this] { return mono; }};
  AudienceAdsManager rules;
};

TEST_F(AudienceAdsManagerTest, GateWithTheInitialValues) {
  // Steps of one session: seconds advanced before the check, placement, answer, and whether an
  // interstitial is then watched (closing it restarts the interval).
  struct Step {
    double advance;
    int placement;
    bool allowed;
    bool watch;
  };
  std::vector<Step> steps{
      {0, 1, false, false},                          // the first check starts the clocks: within the first delay
      {60, 1, false, false},                         // exactly the first delay is not past it
      {1, 0, false, false},                          // placement 0 never shows
      {0, 3, false, false},                          // not in the placement table
      {0, 1, true, true},                            // placement 1 has no minimum interval
      {0, 1, true, false},   {10, 2, false, false},  // other placements wait 25 s after an interstitial
      {15, 2, true, true},   {24, 2, false, false},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    Advance(steps[i].advance);
    EXPECT_EQ(rules.CheckShowInterstitial(steps[i].placement), steps[i].allowed);
    if (steps[i].watch) rules.lastTimeWatchInterstitial = AudienceAdsManager::NowMilliseconds();
  }
}

TEST_F(AudienceAdsManagerTest, ARewardedVideoDelaysTheNextInterstitialPerPlacement) {
  rules.LoadInterstitialData(json::array({Placement(1, "InGame", 0, 0, 20), Placement(2, "Pause", 0, 0, 20)}));
  ASSERT_EQ(rules.timeIntervalInGame, AudienceAdsManager::DEFAULT_INTERVAL_IN_GAME);
  Advance(1);
  rules.lastTimeWatchReward = AudienceAdsManager::NowMilliseconds();
  Advance(10);
  EXPECT_FALSE(rules.CheckShowInterstitial(2));  // 10 s < 20 s
  EXPECT_FALSE(rules.CheckShowInterstitial(1));  // 10 s < 120 s "intervalInGame"
  Advance(11);
  rules.timeIntervalInGame = 0;                 // placement 1's interval no longer holds it back
  EXPECT_TRUE(rules.CheckShowInterstitial(2));  // 21 s: the delay is over and is cleared
  EXPECT_EQ(rules.lastTimeWatchReward, -1);
  EXPECT_TRUE(rules.CheckShowInterstitial(1));
}

TEST_F(AudienceAdsManagerTest, TheLastServerElementsValuesGovernEveryPlacement) {
  Console::Capture log;
  Advance(5);
  double now = AudienceAdsManager::NowMilliseconds();
  json first = Placement(1, "InGame", 10, 5, 3);
  first["intervalInGame"] = 50;
  first["mediations"] = {{"mopub", 1}};
  json repeat = Placement(1, "Other", 11, 6, 4);
  json last = Placement(4, "Shop", 40, 30, 15);
  rules.LoadInterstitialData(json::array({first, repeat, last}));

  EXPECT_TRUE(rules.loadInterstialDataDone);
  EXPECT_EQ(rules.timeInterval, 40);
  EXPECT_EQ(rules.firstDelay, 30);
  EXPECT_EQ(rules.timeReward, 15);
  EXPECT_EQ(rules.timeIntervalInGame, 120);  // absent from the last element
  EXPECT_TRUE(rules.mediations.is_null());   // so are its weights
  EXPECT_EQ(rules.cacheInterstitialPositons, (IntStringDictionary{{1, "InGame"}, {4, "Shop"}}));
  EXPECT_EQ(rules.lastTimeWatchInterstitial, now);
  EXPECT_EQ(rules.timeInit, now);
  EXPECT_TRUE(log.Contains("Add position 4"));

  // The server table replaces the default one: placement 2 is no longer known.
  EXPECT_EQ(rules.GetPositionName(2), "None");
  EXPECT_EQ(rules.GetPositionName(4), "Shop");
  EXPECT_FALSE(rules.CheckCanShowPauseAds());
  EXPECT_TRUE(log.Contains("check contain pause adFalse"));
  Advance(100);
  EXPECT_FALSE(rules.CheckShowInterstitial(2));
  EXPECT_TRUE(rules.CheckShowInterstitial(4));
}

TEST_F(AudienceAdsManagerTest, EmptyOrMalformedServerDataIsSkipped) {
  rules.LoadInterstitialData(json::array({Placement(3, "A", 1, 1, 1)}));
  ASSERT_EQ(rules.cacheInterstitialPositons.size(), 1u);

  struct Case {
    const char* name;
    json list;
    IntStringDictionary table;
    int32_t interval;
  };
  std::vector<Case> cases{
      {"absent", json(), {}, 1},
      {"empty", json::array(), {}, 1},
      {"bad element then a good one", json::array({"oops", 7, Placement(5, "B", 9, 1, 1)}), {{5, "B"}}, 9},
      {"missing numbers read as 0", json::array({json{{"name", "C"}}}), {{0, "C"}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Advance(1);
    rules.LoadInterstitialData(c.list);
    EXPECT_EQ(rules.cacheInterstitialPositons, c.table);
    EXPECT_EQ(rules.timeInterval, c.interval);
    EXPECT_EQ(rules.lastTimeWatchInterstitial, AudienceAdsManager::NowMilliseconds());
  }
  // With an empty server table the default one applies again.
  rules.LoadInterstitialData(json::array());
  EXPECT_EQ(rules.GetPositionName(2), "PauseGame");
  EXPECT_TRUE(rules.CheckCanShowPauseAds());
}

TEST_F(AudienceAdsManagerTest, NetworkChoice) {
  struct Case {
    const char* name;
    bool applied;
    json weights;
    std::map<std::string, int> expectedShare;  // network → share of 1000 draws, ±60
  };
  std::vector<Case> cases{
      {"only maxapplovin weighted",
       true,
       {{"ironsource", 0}, {"mopub", 0}, {"maxapplovin", 5}},
       {{"maxapplovin", 1000}}},
      {"all weights 0", true, {{"ironsource", 0}, {"mopub", 0}, {"maxapplovin", 0}}, {{"ironsource", 1000}}},
      {"no weights", true, json(), {{"ironsource", 1000}}},
      {"weights not applied yet", false, {{"maxapplovin", 5}}, {{"ironsource", 1000}}},
      {"one to three", true, {{"ironsource", 1}, {"maxapplovin", 3}}, {{"ironsource", 250}, {"maxapplovin", 750}}},
      {"negative weight counts as none", true, {{"ironsource", -4}, {"mopub", 2}}, {{"mopub", 1000}}},
      {"unknown networks are not candidates", true, {{"other", 9}, {"mopub", 1}}, {{"mopub", 1000}}},
  };
  Random::Global().Seed(7);
  bool echo = Console::Echo();
  Console::SetEcho(false);  // thousands of choice lines
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rules.loadInterstialDataDone = c.applied;
    rules.mediations = c.weights;
    std::map<std::string, int> counts;
    for (int i = 0; i < 1000; ++i) {
      std::vector<std::string> chosen;
      rules.InitMediation([&](const std::vector<std::string>& names) { chosen = names; });
      ASSERT_EQ(chosen.size(), 1u);
      ++counts[chosen[0]];
    }
    for (const auto& [network, count] : counts) EXPECT_TRUE(c.expectedShare.count(network)) << network;
    for (const auto& [network, share] : c.expectedShare) EXPECT_NEAR(counts[network], share, 60) << network;
  }
  Console::SetEcho(echo);
}

}  // namespace
