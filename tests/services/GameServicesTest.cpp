// The game-services start-up across launches, against the local dev server and a recording server on
// 127.0.0.1: registration once, the audience at every launch, failures retried at the next launch, and
// the registration body.
#include "services/GameServices.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "GameServicesDevServer.h"
#include "ads/AudienceAdsManager.h"
#include "ads/AudienceManager.h"
#include "platform/base/GameContext.h"
#include "platform/clock/CheatClock.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Reachability.h"
#include "platform/net/TestHttpServer.h"
#include "platform/outside/AdvertisingId.h"
#include "platform/outside/LocalAnalyticsService.h"
#include "platform/outside/OutsideServices.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/PrefStore.h"
#include "services/GameAnalytics.h"
#include "services/GameServicesSettings.h"
#include "services/OrvanePrefs.h"
#include "services/ReportPlayerTask.h"
#include "services/RestClient.h"
#include "services/ServerAnalytics.h"

namespace {

class GameServicesTest : public ::testing::Test {
 protected:
  void SetUp() override { StartLaunch(); }
  void TearDown() override {
    HttpClient::Global().CancelAll();
    OutsideServices::Shutdown();
  }

  // A fresh game context on the same store and clock, talking to `baseUrl` when one is set.
  void StartLaunch() {
    if (context) OutsideServices::Shutdown();
    context.reset();
    context = std::make_unique<GameContext>();
    PlayerPrefs::SetStore(&store);
    CheatClock::SetGlobal(&clock);
    if (!baseUrl.empty()) RestClient::SetBaseUrl(baseUrl);
  }

  // What one launch leaves behind.
  struct Launch {
    bool initialized = false;
    bool isFirstOpen = false;
    bool audienceApplied = false;
    int32_t playerId = -1;
  };
  // Boots a fresh launch (context and engine) on the same store, lets `arrange` set up what this launch
  // meets, starts the client and runs until it settled and, when a player is known, its audience download
  // answered.
  Launch RunLaunch(const std::function<void()>& arrange = {}) {
    StartLaunch();
    if (arrange) arrange();
    Engine engine;
    AudienceManager::FollowPlayerIdentity();  // as the advert layer's start-up does
    GameAnalytics::SetFirebaseInitialized(true);

    GameServices* services = GameServices::Instance();
    services->Initialize();
    EXPECT_TRUE(PumpFramesUntil(engine, [&] { return !services->IsInitializing(); }));
    if (GameServices::IsInitialized()) {
      EXPECT_TRUE(PumpFramesUntil(engine, [] { return AudienceAdsManager::Instance().loadInterstialDataDone; }));
    }
    Launch l{GameServices::IsInitialized(), services->isFirstOpen,
             AudienceAdsManager::Instance().loadInterstialDataDone, OrvanePrefs::PlayerId()};
    EXPECT_FALSE(services->isReportingPlayer);
    EXPECT_EQ(ServerAnalytics::State().isGameServicesInitialized, l.initialized);
    return l;
  }

  std::unique_ptr<GameContext> context;
  std::string baseUrl;
  MemoryPrefStore store;
  DateTime wall = DateTime::FromParts(2026, 3, 2, 9, 0, 0, DateTimeKind::Utc);
  CheatClock clock{nullptr, [this] { return wall; }, [] { return 0.0; }};
};

TEST_F(GameServicesTest, RegistersOnceThenDownloadsTheAudienceAtEveryLaunch) {
  GameServicesDevServer server;
  std::string error;
  ASSERT_TRUE(server.Start({":memory:", "", 0}, error)) << error;
  baseUrl = "http://127.0.0.1:" + std::to_string(server.Port());

  Launch first = RunLaunch();
  EXPECT_TRUE(first.initialized);
  EXPECT_TRUE(first.isFirstOpen);
  EXPECT_TRUE(first.audienceApplied);
  EXPECT_EQ(first.playerId, 1);
  EXPECT_EQ(server.PlayerCount(), 1);
  EXPECT_EQ(OrvanePrefs::PlayerName(), "Player1");
  EXPECT_FALSE(OrvanePrefs::DeviceId().empty());
  EXPECT_EQ(OrvanePrefs::FirstOpen(), CheatClock::Global().Now());
  EXPECT_EQ(LocalAnalyticsService::Local()->UserId(), "1");

  wall = wall.AddDays(1);
  Launch second = RunLaunch();
  EXPECT_TRUE(second.initialized);
  EXPECT_FALSE(second.isFirstOpen);
  EXPECT_TRUE(second.audienceApplied);
  EXPECT_EQ(second.playerId, 1);
  EXPECT_EQ(server.PlayerCount(), 1);
  server.Stop();
}

TEST_F(GameServicesTest, AFailedRegistrationStoresNothingAndIsRetriedAtTheNextLaunch) {
  TestHttpServer server;
  baseUrl = server.BaseUrl();
  struct Case {
    const char* name;
    std::function<void()> arrange;
  };
  std::vector<Case> failures{
      {"offline", [] { Reachability::SetForcedOffline(true); }},
      {"no server configured", [] { RestClient::SetBaseUrl(""); }},
      {"server error", [&] { server.Respond(500, R"({"playerId":3})"); }},
      {"200 that is not JSON", [&] { server.Respond(200, "<html>"); }},
      {"200 that is not an object", [&] { server.Respond(200, "[3]"); }},
      {"200 without a number", [&] { server.Respond(200, R"({"playerId":"3","deviceId":"d","name":"n"})"); }},
      {"no answer within the time-out",
       [&] {
         server.Respond(200, R"({"playerId":3})");
         server.Delay(5);
         GameServicesSettings::Instance().timeoutSeconds = 0.2;
       }},
  };
  for (const Case& c : failures) {
    SCOPED_TRACE(c.name);
    Launch l = RunLaunch(c.arrange);
    EXPECT_FALSE(l.initialized);
    EXPECT_EQ(l.playerId, -1);
    EXPECT_FALSE(PlayerPrefs::HasKey(OrvanePrefs::KEY_PLAYER_ID));
    server.Delay(0);
  }
  server.Respond(200, R"({"playerId":3,"deviceId":"dev-3","name":"Ann"})");
  server.RespondTo("/v4/games/players/audiencewelfare", 200, GameServicesDevServer::DefaultAudienceJson());
  Launch ok = RunLaunch();
  EXPECT_TRUE(ok.initialized);
  EXPECT_FALSE(ok.isFirstOpen);  // the first open was recorded by the first, failed launch
  EXPECT_EQ(ok.playerId, 3);
  EXPECT_TRUE(ok.audienceApplied);
  EXPECT_EQ(OrvanePrefs::DeviceId(), "dev-3");
  EXPECT_EQ(OrvanePrefs::PlayerName(), "Ann");
  EXPECT_EQ(server.Requests().back().target, "/v4/games/players/audiencewelfare?playerId=3");
}

// A stored name that is not UTF-8 (a damaged store, an old client) used to throw out of the body's dump at
// every start, so the game never started again. It is sent with the bad bytes replaced.
TEST_F(GameServicesTest, ANameThatIsNotUtf8IsSentWithTheBadBytesReplaced) {
  OrvanePrefs::SetPlayerName("Ren\xE9\xFF");
  std::string body;
  ASSERT_NO_THROW(body = ReportPlayerTask::BuildBody(std::nullopt));
  nlohmann::json parsed = nlohmann::json::parse(body, nullptr, false);
  ASSERT_FALSE(parsed.is_discarded()) << body;
  EXPECT_EQ(parsed["name"], "Ren\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST_F(GameServicesTest, TheRegistrationBodyHasTheServersMembersInOrder) {
  TestHttpServer server;
  baseUrl = server.BaseUrl();
  server.Respond(500, "{}");
  struct Case {
    const char* name;
    bool platformAnswers;
    const char* storedId;  // nullptr: none stored
    nlohmann::json expectedId;
  };
  std::vector<Case> cases{
      {"the platform's id", true, "old-id", "ad-123"},
      {"the platform refuses: the stored id", false, "old-id", "old-id"},
      {"the platform refuses, nothing stored", false, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerPrefs::DeleteAll();
    if (c.storedId) OrvanePrefs::SetAdvertisingId(c.storedId);
    AdvertisingId::Settings ad;
    ad.supported = c.platformAnswers;
    ad.id = "ad-123";
    size_t before = server.Requests().size();
    RunLaunch([&] { AdvertisingId::Configure(ad); });
    ASSERT_EQ(server.Requests().size(), before + 1);
    RecordedRequest r = server.Requests().back();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.target, "/v3/games/players");
    EXPECT_EQ(r.Header("Content-Type"), "application/json");

    nlohmann::ordered_json body = nlohmann::ordered_json::parse(r.body);
    std::vector<std::string> members;
    for (auto it = body.begin(); it != body.end(); ++it) members.push_back(it.key());
    EXPECT_EQ(members, (std::vector<std::string>{"advertisingId", "name", "dModel", "dName", "dIdentifier", "dOs",
                                                 "dCpuCount", "dMemory", "dLanguage", "afid"}));
    EXPECT_EQ(body["advertisingId"], c.expectedId);
    EXPECT_TRUE(body["name"].is_null());
    EXPECT_TRUE(body["dCpuCount"].is_number_integer());
    EXPECT_GE(body["dCpuCount"].get<int>(), 1);
    EXPECT_TRUE(body["dMemory"].is_number_integer());
    EXPECT_TRUE(body["dOs"].is_string());
    EXPECT_EQ(body["afid"], "default");  // the attribution service has not started
    if (c.platformAnswers) {
      EXPECT_EQ(OrvanePrefs::AdvertisingId(), "ad-123");
    }
  }
}

}  // namespace
