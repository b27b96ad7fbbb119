// The analytics facade: held sends in call order with the trailing "test", the level funnel and its
// first-time flags, the revenue threshold, the advert reports and the user id.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AnalyticsStartupFixture.h"
#include "ads/AdsController.h"
#include "platform/base/Console.h"
#include "platform/net/Reachability.h"
#include "platform/outside/DeviceInformation.h"
#include "util/Prefs.h"

namespace {

using Param = AnalyticsEventParameter;

// An event as the analytics service received it, in a form gtest prints.
std::string Describe(const AnalyticsEvent& e) {
  // Strings come out in quotes, integers bare and doubles with six decimals and a trailing d, so
  // an expected text also pins the type of each value: an integer 3 gives "level=3", a double 3
  // would give "level=3.000000d". An event without parameters gives "name()".
  std::string s = e.name + "(";
  for (size_t i = 0; i < e.parameters.size(); ++i) {
    const auto& p = e.parameters[i];
    s += (i ? ", " : "") + p.name + "=";
    // The last branch takes a double for granted: std::get throws std::bad_variant_access if the
    // value holds some other alternative, so a new value type needs a branch of its own here.
    if (auto* t = std::get_if<std::string>(&p.value))
      s += "'" + *t + "'";
    else if (auto* n = std::get_if<int64_t>(&p.value))
      s += std::to_string(*n);
    else
      s += std::to_string(std::get<double>(p.value)) + "d";
  }
  return s + ")";
}

// The engine is built with the test object, before SetUp makes the first game context, and stays
// the same one across all launches of a test. The context is replaced underneath it.
class AnalyticsTest : public AnalyticsStartupFixture {
 protected:
  std::vector<std::string> Received() const {
    std::vector<std::string> out;
    for (const auto& e : analytics().Events()) out.push_back(Describe(e));
    return out;
  }
  Engine engine;
};

// Holds four sends of both kinds before the service is ready. LogEventFirebase adds the trailing
// test='True', even to an event without parameters, while LogFirebaseDirectly passes the bare name
// on.
TEST_F(AnalyticsTest, HeldEventsArriveInCallOrderOnceTheServiceIsReady) {
  GameAnalytics::LogEventFirebase("first", {AnalyticsParameter("level", 3), AnalyticsParameter("kind", "boss")});
  GameAnalytics::LogFirebaseDirectly("second");
  GameAnalytics::LogEventFirebase("third", {AnalyticsParameter("amount", 1.5)});
  GameAnalytics::LogEventFirebase("fourth");
  EXPECT_TRUE(analytics().Events().empty());
  // Tells events that are waiting from events that were dropped: both would leave the service's
  // list empty.
  EXPECT_EQ(GameAnalytics::HeldCount(), 4u);

  GameAnalytics::SetFirebaseInitialized(true);
  EXPECT_EQ(Received(), (std::vector<std::string>{"first(level=3, kind='boss', test='True')", "second()",
                                                  "third(amount=1.500000d, test='True')", "fourth(test='True')"}));
  EXPECT_EQ(GameAnalytics::HeldCount(), 0u);

  // Once ready, sends go out at once; setting the flag again sends nothing twice.
  GameAnalytics::LogFirebaseDirectly("fifth");
  GameAnalytics::SetFirebaseInitialized(true);
  // Four released events and the fifth make 5. A second release of the held ones would raise the
  // count.
  EXPECT_EQ(analytics().Events().size(), 5u);
  EXPECT_EQ(Received().back(), "fifth()");
}

// The held call keeps no id of its own. The player id is stored only after SetUserID, yet 42 is
// what arrives, and the argument "ignored" turns up nowhere. Attribution gets the same id as
// analytics.
TEST_F(AnalyticsTest, HeldUserIdIsThePlayerIdKnownWhenSent) {
  GameAnalytics::SetUserID("ignored");
  SDKPrefs::SetInt(OrvanePrefs::KEY_PLAYER_ID, 42);
  EXPECT_EQ(analytics().UserId(), "");
  GameAnalytics::SetFirebaseInitialized(true);
  EXPECT_EQ(analytics().UserId(), "42");
  EXPECT_EQ(attribution().CustomerUserId(), "42");
}

// Each row replays its calls on an empty store and compares the full list of events, so order
// counts too: a first-time event comes just before the stage event of the same call.
TEST_F(AnalyticsTest, LevelFunnelSendsFirstTimeEventsOncePerLevel) {
  struct Call {
    int32_t level;
    GAMEPLAY_STATE state;
  };
  struct Case {
    const char* name;
    int32_t limit;  // "checking_level_amount"
    std::vector<Call> calls;
    std::vector<std::string> expected;
  };
  // First-time events need a level strictly below the limit: with limit 50, level 50 sends only
  // its stage event while level 49 also sends stage_49_first_start. With limit 0 no level in the
  // table qualifies. Skip and win use one flag per level, so whichever comes first names the
  // type_pass of the first-pass event.
  const Case cases[] = {
      {"start twice",
       50,
       {{4, GAMEPLAY_STATE::START_LEVEL}, {4, GAMEPLAY_STATE::START_LEVEL}},
       {"stage_4_first_start()", "stage_start(level=4, test='True')", "stage_start(level=4, test='True')"}},
      {"skip then win shares the first-pass flag",
       50,
       {{7, GAMEPLAY_STATE::SKIP}, {7, GAMEPLAY_STATE::WIN}},
       {"stage_7_first_pass(type_pass='Skip', test='True')", "stage_end(type_pass='Skip', level=7, test='True')",
        "stage_end(type_pass='Win', level=7, test='True')"}},
      {"win then skip",
       50,
       {{2, GAMEPLAY_STATE::WIN}, {2, GAMEPLAY_STATE::SKIP}},
       {"stage_2_first_pass(type_pass='Win', test='True')", "stage_end(type_pass='Win', level=2, test='True')",
        "stage_end(type_pass='Skip', level=2, test='True')"}},
      {"lose has no first-time check",
       50,
       {{5, GAMEPLAY_STATE::LOSE}, {5, GAMEPLAY_STATE::LOSE}},
       {"stage_end(type_pass='Lose', level=5, test='True')", "stage_end(type_pass='Lose', level=5, test='True')"}},
      {"level at the limit",
       50,
       {{50, GAMEPLAY_STATE::START_LEVEL}, {50, GAMEPLAY_STATE::WIN}, {49, GAMEPLAY_STATE::START_LEVEL}},
       {"stage_start(level=50, test='True')", "stage_end(type_pass='Win', level=50, test='True')",
        "stage_49_first_start()", "stage_start(level=49, test='True')"}},
      {"limit 0 never sends a first-time event",
       0,
       {{1, GAMEPLAY_STATE::START_LEVEL}, {1, GAMEPLAY_STATE::WIN}},
       {"stage_start(level=1, test='True')", "stage_end(type_pass='Win', level=1, test='True')"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The store belongs to the test object and outlives StartAfresh, so first-time flags of one
    // row would otherwise still be set in the next one if both used the same level.
    store.DeleteAll();
    // New local services as well as a new context, so Received() starts empty for each row.
    StartAfresh();
    // Rows with 50 add no default and so also check that 50 is the limit in force when nothing
    // sets another.
    if (c.limit != 50)
      RemoteConfigManager::AddDefaultBeforeInitialize(StringConstants::RC_CHECKING_LEVEL_AMOUNT, c.limit);
    GameAnalytics::SetFirebaseInitialized(true);
    for (const Call& call : c.calls) GameAnalytics::LogGamePlayData(call.level, call.state);
    EXPECT_EQ(Received(), c.expected);
  }
}

TEST_F(AnalyticsTest, FirstTimeFlagsAreStoredBeforeTheServiceIsReady) {
  // The flag is the device's record: a held first-start is not sent again by a second start.
  GameAnalytics::LogGamePlayData(3, GAMEPLAY_STATE::START_LEVEL);
  GameAnalytics::LogGamePlayData(3, GAMEPLAY_STATE::WIN);
  // Both flags are in the store although the service has received nothing so far.
  EXPECT_EQ(store.GetInt("stage_3_first_start"), 1);
  EXPECT_EQ(store.GetInt("stage_3_first_pass"), 1);
  GameAnalytics::LogGamePlayData(3, GAMEPLAY_STATE::START_LEVEL);
  GameAnalytics::SetFirebaseInitialized(true);
  // Three calls give five events: start and win bring two each, the repeated start only its
  // stage_start, because the flag was already set while the first event was still held.
  EXPECT_EQ(analytics().EventNames(), (std::vector<std::string>{"stage_3_first_start", "stage_start",
                                                                "stage_3_first_pass", "stage_end", "stage_start"}));
}

// All four states are logged for level 6, but attribution receives one event, with the level as
// the text "6".
TEST_F(AnalyticsTest, OnlyAWinReportsTheLevelToAttribution) {
  GameAnalytics::LogGamePlayData(6, GAMEPLAY_STATE::START_LEVEL);
  GameAnalytics::LogGamePlayData(6, GAMEPLAY_STATE::LOSE);
  GameAnalytics::LogGamePlayData(6, GAMEPLAY_STATE::SKIP);
  GameAnalytics::LogGamePlayData(6, GAMEPLAY_STATE::WIN);
  auto sent = attribution().Events();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].name, "af_level_achieved");
  EXPECT_EQ(sent[0].values, (std::map<std::string, std::string>{{"af_level", "6"}}));
}

// Sets a threshold of 0.5 and opens analytics, so sends arrive at once. The base SetUp has to run
// first, because it replaces the game context these settings are made for.
class RevenueThresholdTest : public AnalyticsTest {
 protected:
  void SetUp() override {
    AnalyticsTest::SetUp();
    GameAnalytics::SetGameNameSetting("spirebound");
    RemoteConfigManager::AddDefaultBeforeInitialize(StringConstants::RC_KPI_PER_USER, 0.5f);
    GameAnalytics::SetFirebaseInitialized(true);
  }
};

// Amounts are sums of powers of two, which floating point holds exactly, so 0.25 + 0.25 is exactly
// 0.5 and the equality case is not blurred by rounding. The next 0.125 makes 0.625, which is above
// 0.5: the whole sum is sent to both services and the stored total goes back to "0".
TEST_F(RevenueThresholdTest, RevenueAccumulatesUntilStrictlyAboveTheThreshold) {
  GameAnalytics::LogRoasAd(0.25, "USD");
  GameAnalytics::LogRoasAd(0.25, "USD");  // exactly the threshold: not above it
  EXPECT_TRUE(analytics().Events().empty());
  EXPECT_EQ(store.GetString(GameAnalytics::PREFS_REVENUE), "0.5");

  Console::Capture capture;
  GameAnalytics::LogRoasAd(0.125, "USD");
  EXPECT_TRUE(capture.Contains("Total Revenue 0.625 kpi 0.5"));
  EXPECT_EQ(Received(), (std::vector<std::string>{"ad_impression_spirebound(value=0.625000d, currency='USD', "
                                                  "test='True')"}));
  auto sent = attribution().Events();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].name, "ad_impression_spirebound");
  EXPECT_EQ(sent[0].values, (std::map<std::string, std::string>{{"ad_revenue", "0.625"}, {"ad_currency", "USD"}}));
  EXPECT_EQ(store.GetString(GameAnalytics::PREFS_REVENUE), "0");

  // The sum starts again from zero.
  GameAnalytics::LogRoasAd(0.375, "USD");
  // Still the one event from before: 0.375 alone is below 0.5. Had the 0.625 been kept, the sum
  // would be 1.0 and a second event would have gone out.
  EXPECT_EQ(analytics().Events().size(), 1u);
  EXPECT_EQ(store.GetString(GameAnalytics::PREFS_REVENUE), "0.375");
}

// Covers a stored total that is no number, then a NaN and an infinite amount on a good total. In
// each case the stored text stays as it was, no event goes out and something is written to the
// console.
TEST_F(RevenueThresholdTest, UnreadableStoredTotalOrAmountChangesNothing) {
  struct Case {
    const char* stored;
    double revenue;
  };
  for (const Case& c : {Case{"lots", 1.0}, Case{"0.25", std::nan("")}, Case{"0.25", HUGE_VAL}}) {
    SCOPED_TRACE(std::string(c.stored) + " + " + std::to_string(c.revenue));
    store.SetString(GameAnalytics::PREFS_REVENUE, c.stored);
    Console::Capture capture;
    GameAnalytics::LogRoasAd(c.revenue, "USD");
    EXPECT_EQ(store.GetString(GameAnalytics::PREFS_REVENUE), c.stored);
    EXPECT_TRUE(analytics().Events().empty());
    EXPECT_FALSE(capture.Lines().empty());
  }
  // A readable total goes on from where it was.
  GameAnalytics::LogRoasAd(0.5, "USD");
  // The last case left "0.25" in the store, so adding 0.5 gives 0.75, above the threshold of 0.5.
  // An earlier amount that had slipped into the total would have spoiled this.
  EXPECT_EQ(analytics().EventNames(), (std::vector<std::string>{"ad_impression_spirebound"}));
}

// One impression of 0.75 crosses the 0.5 threshold by itself, so a single call yields two events:
// the detailed report first, then the threshold event with the accumulated value.
TEST_F(RevenueThresholdTest, PaidImpressionIsReportedThenCountedTowardsTheThreshold) {
  GameAnalytics::LogAdRevenue("unit-1", "max", "applovin", AdType::videorewarded, AdRequestType::impression, 0.75,
                              "spin", "DE", "USD");
  // The position is asked of AdsController instead of being written out, so the expected text
  // follows whatever it returns for this advert type.
  std::string position = AdsController::getLogPositon(AdType::videorewarded);
  EXPECT_EQ(Received(),
            (std::vector<std::string>{"ads_impression(ad_id='unit-1', mediation='max', ad_network='applovin', "
                                      "ad_type='videorewarded', ad_revenue=0.750000d, placement='spin', country='DE', "
                                      "currency='USD', position='" +
                                          position + "', test='True')",
                                      "ad_impression_spirebound(value=0.750000d, currency='USD', test='True')"}));
}

// The threshold event keeps the name it was given at the facade's first use, whatever the remote
// configuration says by the time the threshold is crossed.
TEST_F(AnalyticsTest, TheThresholdEventIsNamedAtTheFacadesFirstUse) {
  TempFolder folder;
  folder.Write(LocalRemoteConfigService::FileName, R"({"palvoran_for_event": "towerquest"})");
  // Settings that each launch needs before its first analytics call. Call it after StartLaunch,
  // which replaces the game context; the first launch is the one SetUp made.
  auto launch = [&] {
    OutsideServices::SetDataFolder(folder.Path());
    GameAnalytics::SetGameNameSetting("spirebound");
    RemoteConfigManager::AddDefaultBeforeInitialize(StringConstants::RC_GAME_NAME, "spirebound");
    RemoteConfigManager::AddDefaultBeforeInitialize(StringConstants::RC_KPI_PER_USER, 0.5f);
  };
  // Yields an empty text when nothing was received, so a missing event fails the comparison
  // instead of calling back() on an empty list. Only the last name matters, since the level start
  // sends events of its own ahead of the advert one.
  auto lastName = [] { return analytics().EventNames().empty() ? "" : analytics().EventNames().back(); };

  // First used by a level start, while the remote configuration is not ready: the game-name setting.
  launch();
  // This is the first use that fixes the name; it has to come before the fetch for the case to
  // mean anything.
  GameAnalytics::LogGamePlayData(1, GAMEPLAY_STATE::START_LEVEL);
  MakeRemoteConfigReady(engine);
  // Shows that the remote name has really arrived, so "spirebound" further down cannot be
  // explained by a failed fetch.
  ASSERT_EQ(RemoteConfigManager::GetString(StringConstants::RC_GAME_NAME, ""), "towerquest");
  GameAnalytics::SetFirebaseInitialized(true);
  GameAnalytics::LogRoasAd(1.0, "USD");
  EXPECT_EQ(lastName(), "ad_impression_spirebound");

  // A launch whose first use comes after the fetch takes the remote name.
  StartLaunch();
  launch();
  // Here the fetch ends before any analytics call, the reverse of the first launch's order.
  MakeRemoteConfigReady(engine);
  GameAnalytics::SetFirebaseInitialized(true);
  GameAnalytics::LogRoasAd(1.0, "USD");
  EXPECT_EQ(lastName(), "ad_impression_towerquest");
}

TEST_F(AnalyticsTest, AdEventNamesTheStageThePositionAndTheNetworkState) {
  GameAnalytics::SetFirebaseInitialized(true);
  // Makes reachability follow the DeviceInformation settings, which the test switches to offline
  // between the two sends. The differing internet_enable values show that the state is read for
  // each event.
  DeviceInformation::InstallReachability();
  Console::Capture capture;
  GameAnalytics::LogAdEvent(AdType::inter, AdRequestType::request, "AdsController");
  DeviceInformation::Settings offline;
  offline.offline = true;
  DeviceInformation::Configure(offline);
  GameAnalytics::LogAdEvent(AdType::videorewarded, AdRequestType::loadsuccess, "Max");
  Reachability::SetSource(nullptr);

  std::string inter = AdsController::getLogPositon(AdType::inter);
  std::string rewarded = AdsController::getLogPositon(AdType::videorewarded);
  EXPECT_EQ(Received(), (std::vector<std::string>{"ads_info(ad_request_type='inter_request', position='" + inter +
                                                      "', internet_enable='True', test='True')",
                                                  "ads_info(ad_request_type='videorewarded_loadsuccess', position='" +
                                                      rewarded + "', internet_enable='False', test='True')"}));
  // The source name and the event name are joined without a separator, hence
  // "AdsControllerads_info".
  EXPECT_TRUE(capture.Contains("orvane_log_ads AdsControllerads_info"));
}

// The level of a failure goes into the event name and the second argument into fail_time(s), so
// LogFail(8, 3) gives stage_8 with 3. The two button arguments are joined by an underscore.
TEST_F(AnalyticsTest, SmallReportsCarryTheirParameters) {
  GameAnalytics::SetFirebaseInitialized(true);
  GameAnalytics::LogFail(8, 3);
  GameAnalytics::LogEventButton("Home", "Play");
  GameAnalytics::LogBackGamePlay(9);
  GameAnalytics::LogTutorialComplete();
  EXPECT_EQ(Received(),
            (std::vector<std::string>{"stage_8_fail_before_first_pass(fail_time(s)=3, test='True')",
                                      "button_click(button_pos='Home_Play', test='True')",
                                      "back_to_menu(level=9, test='True')", "tutorial_complete(test='True')"}));
  // Of the four reports only the finished tutorial reaches attribution as well.
  EXPECT_EQ(attribution().EventNames(), (std::vector<std::string>{"af_tutorial_completion"}));
}

}  // namespace
