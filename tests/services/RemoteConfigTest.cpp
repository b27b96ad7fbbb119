// Remote configuration: reads before and after the service is ready, the launch's fetch (held, failing,
// from the data folder), its completion on the main thread, and the registration of defaults.
#include <gtest/gtest.h>

#include <cfloat>
#include <thread>

#include "AnalyticsStartupFixture.h"
#include "platform/base/Console.h"

namespace {

// Takes the remote configuration through a launch and checks which source answers a read. Before
// the service is ready the order is the caller's default, then a registered default, then the
// built-in table. Once the fetch has completed it is the remote value, then the default handed to
// the service, then the caller's default, then a zero value. The fetch reads a JSON file in a
// temporary data folder, so a test writes that file before it makes the service ready and pumps
// the engine.
class RemoteConfigTest : public AnalyticsStartupFixture {
 protected:
  void SetUp() override {
    AnalyticsStartupFixture::SetUp();
    OutsideServices::SetDataFolder(folder.Path());
  }
  Engine engine;
  TempFolder folder;
};

TEST_F(RemoteConfigTest, BeforeReadyReadsAnswerTheBuiltInDefaults) {
  // Numbers convert between kinds; the single-precision threshold is widened, not rounded to 1e-5.
  EXPECT_EQ(RemoteConfigManager::GetDouble(StringConstants::RC_CHECKING_LEVEL_AMOUNT), 50.0);
  EXPECT_EQ(RemoteConfigManager::GetLong(StringConstants::RC_CHECKING_LEVEL_AMOUNT), 50);
  EXPECT_EQ(RemoteConfigManager::GetDouble(StringConstants::RC_KPI_PER_USER), static_cast<double>(0.00001f));
  EXPECT_NE(RemoteConfigManager::GetDouble(StringConstants::RC_KPI_PER_USER), 0.00001);
  // Widening 0.00001f gives about 9.999999747e-6, which is 2.5e-13 short of 1e-5. The 1e-15
  // tolerance is tight enough to tell the two apart.
  EXPECT_NEAR(RemoteConfigManager::GetDouble(StringConstants::RC_KPI_PER_USER), 9.999999747e-6, 1e-15);
  EXPECT_TRUE(RemoteConfigManager::GetBool(StringConstants::RC_CHECK_INTERNET_CONNECT));
  EXPECT_FALSE(RemoteConfigManager::GetBool(StringConstants::RC_ENABLE_SERVER_ANALYTICS));
  EXPECT_EQ(RemoteConfigManager::GetString(StringConstants::RC_NETWORK_CONFIG), AdsNetworksConfig{}.ToJson());
  // The caller's default wins over the built-in one until the service is ready.
  EXPECT_EQ(RemoteConfigManager::GetLong(StringConstants::RC_CHECKING_LEVEL_AMOUNT, 7), 7);
  EXPECT_EQ(RemoteConfigManager::GetString(StringConstants::RC_NETWORK_CONFIG, "{}"), "{}");
  // The update prompt's properties.
  EXPECT_EQ(RemoteConfigManager::lastestVersion(), "1.0.5");
  EXPECT_EQ(RemoteConfigManager::appUpdateType(), "Flexible");
  EXPECT_EQ(RemoteConfigManager::updateMessage(), "Please update the latest version!");
  // Answers false here although the default handed to the service is true; that default counts
  // only once the service is ready.
  EXPECT_FALSE(RemoteConfigManager::enableForceUpdate());
}

TEST_F(RemoteConfigTest, AfterTheFetchReadsAnswerRemoteValuesAndDefaultsForTheRest) {
  // Has to be on disk before the service is made ready, because the fetch takes its values from
  // it.
  folder.Write(LocalRemoteConfigService::FileName,
               R"({"checking_level_amount": 12, "kpi_threshold": 0.5, "latest_version": "2.0.0",
                   "force_update_type": "Immediate", "ads_config": {"indexType": 0}})");
  MakeRemoteConfigReady(engine);

  EXPECT_EQ(RemoteConfigManager::GetDouble(StringConstants::RC_CHECKING_LEVEL_AMOUNT), 12.0);
  // The caller's 7 would win before the service is ready; now the remote 12 does.
  EXPECT_EQ(RemoteConfigManager::GetLong(StringConstants::RC_CHECKING_LEVEL_AMOUNT, 7), 12);
  EXPECT_EQ(RemoteConfigManager::GetDouble(StringConstants::RC_KPI_PER_USER), 0.5);
  EXPECT_EQ(RemoteConfigManager::lastestVersion(), "2.0.0");
  EXPECT_EQ(RemoteConfigManager::appUpdateType(), "Immediate");
  // An object value is read back as compact JSON text, so the space after the colon in the file is
  // gone.
  EXPECT_EQ(RemoteConfigManager::GetString(StringConstants::RC_NETWORK_CONFIG), R"({"indexType":0})");
  // Not in the remote document: the defaults handed to the service.
  EXPECT_EQ(RemoteConfigManager::updateMessage(), "Please update the latest version!");
  EXPECT_TRUE(RemoteConfigManager::enableForceUpdate());
  // The default handed to the service is true and beats the caller's false.
  EXPECT_TRUE(RemoteConfigManager::GetBool(StringConstants::RC_ENABLE_SPLASH_ADS, false));
  // Unknown to the service altogether: the caller's default, or the zero value.
  EXPECT_EQ(RemoteConfigManager::GetLong("no_such_key", 9), 9);
  EXPECT_EQ(RemoteConfigManager::GetString("no_such_key"), "");
}

TEST_F(RemoteConfigTest, ForceUpdateFollowsTheRemoteValueOnceReady) {
  folder.Write(LocalRemoteConfigService::FileName, R"({"enable_force_update": false})");
  // This false does not come from the file, which has not been fetched yet.
  EXPECT_FALSE(RemoteConfigManager::enableForceUpdate());
  MakeRemoteConfigReady(engine);
  EXPECT_FALSE(RemoteConfigManager::enableForceUpdate());
  // The remote false has to beat both the caller's true and the service's own default of true.
  EXPECT_FALSE(RemoteConfigManager::GetBool(StringConstants::RC_ENABLE_FORCE_UPDATE, true));
}

TEST_F(RemoteConfigTest, ReadsDuringAHeldFetchSeeDefaultsAndTheFetchFinishesOnTheMainThread) {
  folder.Write(LocalRemoteConfigService::FileName, R"({"checking_level_amount": 3})");
  // A default-constructed id matches no running thread, so the comparison below fails if the
  // handler never ran.
  std::thread::id doneOn;
  int doneCount = 0;
  RemoteConfigManager::OnRemoteConfigDone().Add([&] {
    doneOn = std::this_thread::get_id();
    ++doneCount;
  });
  // Must come before the initialisation, or the fetch could complete within the 30 frames and the
  // reads would no longer fall in the middle of it.
  remoteConfig().HoldFetches(true);
  RemoteConfigManager::State().isFirebaseInitialized = true;
  RemoteConfigManager::InitializeRemoteConfig();
  engine.RunFrames(30);

  // As the advert set-up sees it half a second into the launch.
  EXPECT_FALSE(RemoteConfigManager::State().firebaseFectchComplete);
  EXPECT_EQ(RemoteConfigManager::GetLong(StringConstants::RC_CHECKING_LEVEL_AMOUNT), 50);

  // Capturing starts before the fetch is released, so the completion message cannot be missed.
  Console::Capture capture;
  remoteConfig().HoldFetches(false);
  ASSERT_TRUE(Pump(engine, [] { return RemoteConfigManager::State().firebaseFectchComplete; }));
  EXPECT_EQ(RemoteConfigManager::GetLong(StringConstants::RC_CHECKING_LEVEL_AMOUNT), 3);
  EXPECT_EQ(doneCount, 1);
  EXPECT_EQ(doneOn, std::this_thread::get_id());
  EXPECT_TRUE(capture.Contains(LogLevel::Info, "FirebaseFetchComplete: "));
}

TEST_F(RemoteConfigTest, FailedFetchStillCompletesAndKeepsTheDefaults) {
  struct Case {
    const char* name;
    bool serviceFails;
    const char* document;  // remote_config.json, or null for none
  };
  // The service failure comes with a readable document that says 3, so reading 50 afterwards shows
  // that a failed fetch applies nothing from it.
  const Case cases[] = {
      {"service failure", true, R"({"checking_level_amount": 3})"},
      {"broken document", false, "{not json"},
      {"document nested 65,000 deep", false, nullptr},
  };
  // The brackets balance, so this is valid JSON syntax and only its nesting depth is extreme. It
  // exercises the parser's recursion, not its syntax errors.
  const std::string deep = "{\"checking_level_amount\":" + std::string(65000, '[') + std::string(65000, ']') + "}";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Readiness and completion are reached once per launch, so each case needs a launch of its
    // own, with the data folder set again afterwards.
    StartAfresh();
    OutsideServices::SetDataFolder(folder.Path());
    // Changes one field of the current settings and hands the whole set back, which leaves the
    // others as they were.
    auto s = remoteConfig().settings();
    s.fetchFails = c.serviceFails;
    remoteConfig().Configure(s);
    // A null document selects the deeply nested text.
    folder.Write(LocalRemoteConfigService::FileName, c.document ? c.document : deep);
    int doneCount = 0;
    // The handler refers to this iteration's counter and must not be called after the iteration
    // ends.
    RemoteConfigManager::OnRemoteConfigDone().Add([&] { ++doneCount; });

    MakeRemoteConfigReady(engine);
    EXPECT_EQ(doneCount, 1);
    EXPECT_EQ(RemoteConfigManager::GetLong(StringConstants::RC_CHECKING_LEVEL_AMOUNT), 50);
  }
}

TEST_F(RemoteConfigTest, RegisteredDefaultsComeFirstAndAreRegisteredOnce) {
  Console::Capture capture;
  RemoteConfigManager::AddDefaultBeforeInitialize(StringConstants::RC_GAME_NAME, "spirebound");
  // A second registration of the same key is refused with an error in the log, and the first value
  // stays.
  RemoteConfigManager::AddDefaultBeforeInitialize(StringConstants::RC_GAME_NAME, "other");
  // Registered as 32 bits but handed to the service as int64_t, which is the type the std::get
  // below asks for.
  RemoteConfigManager::AddDefaultBeforeInitialize(StringConstants::RC_CHECKING_LEVEL_AMOUNT, int32_t{5});
  // One key is new and one is already in the built-in table. The new one is added, while the
  // table's "Flexible" holds against "Immediate", so these values only fill gaps.
  RemoteConfigManager::State().RemoteConfigParams = std::map<std::string, RemoteConfigManager::DefaultValue>{
      {"extra_flag", true}, {StringConstants::RC_APP_UPDATE_TYPE, std::string("Immediate")}};
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "AdDefault palvoran_for_event"));
  EXPECT_EQ(RemoteConfigManager::GetString(StringConstants::RC_GAME_NAME), "spirebound");

  MakeRemoteConfigReady(engine);
  // Handed to the service: the registered values, not the built-in table's or the later params'.
  auto handed = remoteConfig().Defaults();
  EXPECT_EQ(std::get<std::string>(handed.at(StringConstants::RC_GAME_NAME)), "spirebound");
  EXPECT_EQ(std::get<int64_t>(handed.at(StringConstants::RC_CHECKING_LEVEL_AMOUNT)), 5);
  EXPECT_EQ(std::get<std::string>(handed.at(StringConstants::RC_APP_UPDATE_TYPE)), "Flexible");
  EXPECT_TRUE(std::get<bool>(handed.at("extra_flag")));
  EXPECT_EQ(RemoteConfigManager::GetLong(StringConstants::RC_CHECKING_LEVEL_AMOUNT), 5);
  EXPECT_EQ(remoteConfig().FetchCount(), 1);
}

}  // namespace
